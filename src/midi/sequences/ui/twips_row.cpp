#include "midi/sequences/ui/twips_row.h"

#include "widgets/twips.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace kvx {

namespace {

int neededWidth(const TwipsPlace &p)
{
    if (!p.longestText.isEmpty()) {
        // The text, the frame and the edit's inner margins on both sides.
        return p.widget->fontMetrics().horizontalAdvance(p.longestText) + 12;
    }
    if (qobject_cast<QLineEdit *>(p.widget))
        return 0;
    // A button's caption and its margins; its size hint would add the style's least width.
    if (const auto *b = qobject_cast<QAbstractButton *>(p.widget))
        return b->fontMetrics().horizontalAdvance(b->text()) + 16;
    return p.widget->sizeHint().width();
}

} // namespace

int placeTwipsRow(int top, int height, std::initializer_list<TwipsPlace> row)
{
    int shift = 0;
    int right = 0;
    for (const TwipsPlace &p : row) {
        const int given = twips::px(p.width);
        const int width = std::max(given, neededWidth(p));
        const int left = twips::px(p.left) + shift;
        p.widget->setGeometry(left, top, width, height);
        shift += width - given;
        right = std::max(right, left + width);
    }
    return right;
}

} // namespace kvx
