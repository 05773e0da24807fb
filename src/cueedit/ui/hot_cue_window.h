#pragma once
// The hot-cue window "Hot Cues": the main grid of twenty buttons for the page on show, the
// static grid beside or below it and a two-panel status bar. It paints HotCuePages and
// forwards presses, keys and cue drops to it. UI thread only.
#include <QFont>
#include <QWidget>

#include <array>

class QLabel;
class QMimeData;

namespace kvx {

class HotCuePages;
class PkButtonMod;
struct HotButton;
struct HotButtonLayout;

class HotCueWindow : public QWidget
{
    Q_OBJECT
public:
    HotCueWindow(HotCuePages &pages, HotButtonLayout &layout, QWidget *parent = nullptr);

    // Repaints both grids, the caption and the status bar from the pages.
    void updateButtons();
    // Applies the static-page settings and the theme (staticChanged, updateColourTheme).
    void applyHotCueMode();
    PkButtonMod *mainButton(int index) const { return m_main[size_t(index)]; }
    PkButtonMod *staticButton(int index) const { return m_static[size_t(index)]; }
    QString statusText(int panel) const;
    // The window's outer size in twips, for the layout record.
    int twips(int pixels) const;
    int pixels(int twips) const;

signals:
    // The right button on a button or the status bar: the "Hot Scenes" menu at `global`.
    void popupMenuRequested(const QPoint &global);
    // A cue from the cue list was dropped on the selected button.
    void cueDropped(int cueIndex);
    void closed();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void paintButton(PkButtonMod *b, const HotButton &h, bool marked);
    void fitCaptionFont(PkButtonMod *b, QFont font);
    void fitButtonsToWindow();

    HotCuePages &m_pages;
    HotButtonLayout &m_layout;
    std::array<PkButtonMod *, 20> m_main {};
    std::array<PkButtonMod *, 20> m_static {};
    QWidget *m_grid = nullptr;
    QLabel *m_pagePanel = nullptr;
    QLabel *m_namePanel = nullptr;
};

} // namespace kvx
