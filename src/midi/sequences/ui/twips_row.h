#pragma once
// Places one row of a window laid out in twips, as the sequence windows are: each control at
// its left and width, but never narrower than its text needs in the font in use; a control
// made wider pushes the ones to its right along by as much, so none clips its text or covers
// another. UI thread only.
#include <QString>

#include <initializer_list>

class QWidget;

namespace kvx {

struct TwipsPlace
{
    QWidget *widget = nullptr;
    int left = 0; // twips
    int width = 0; // twips
    // The longest text a line edit shows (a line edit's own size hint says nothing of its
    // text); empty: labels and lists go by their size hint, buttons by their caption, line
    // edits by `width`.
    QString longestText = {};
};

// Places the row at `top` (pixels) with `height` pixels; the right edge it reaches, in pixels.
int placeTwipsRow(int top, int height, std::initializer_list<TwipsPlace> row);

} // namespace kvx
