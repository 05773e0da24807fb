#pragma once
// The hot-cue pages: five pages of twenty buttons over the show's records, the page on show,
// the selected button, shortcut keys and firing through the control operations. Lives
// without its window (a cue delete or a "go to page" command reaches it first); the window
// paints it and forwards the operator's input. UI thread only.
#include "cueedit/hot_button.h"

#include <QString>

#include <functional>

namespace kvx {

struct ShowData;

inline constexpr int kHotPages = 5;
inline constexpr int kHotButtonsPerPage = 20;

class HotCuePages
{
public:
    explicit HotCuePages(ShowData *show = nullptr);
    void setShowData(ShowData *show);

    // What the view repaints after a change: the whole window (page, caption, buttons).
    std::function<void()> changed;

    // --- state -------------------------------------------------------------------------
    // Set while the window is created: the other windows then pass their keys on.
    bool loaded() const { return m_loaded; }
    void setLoaded(bool on);
    // Creates the window's state when it does not exist yet (page 1, button 0).
    void ensureLoaded()
    {
        if (!m_loaded)
            setLoaded(true);
    }
    int page() const;
    int selectedButton() const;
    // The button that shows the highlight colour, -1 none; any repaint clears it.
    int markedButton() const { return m_marked; }
    void clearMark() { m_marked = -1; }
    const HotButton &button(int page, int index) const;
    HotButton &button(int page, int index);
    QString pageName(int page) const;
    // "Hot Cues - <name>", with the static page while it is shown.
    QString windowCaption() const;
    // The page shown in the static grid, 1..5 (an outside value read from the settings
    // shows page 1).
    static int staticPage();
    static bool staticShown();

    // The cue a button fires: its index in the cue array, 0 when it has none or names a
    // slot outside the array, the header or a deleted cue.
    int firingCue(const HotButton &b) const;

    // --- input -------------------------------------------------------------------------
    void pressMain(int index); // left button on the main grid
    void pressStatic(int index); // left button on the static grid
    // Right button or a cue dropped: the button becomes the selected, marked one.
    void selectAndMark(int index);
    // A typed character: every button with that key fires, in page then button order.
    void hotKeyPress(const QString &key);
    // Keys typed in the hot-cue window itself: Escape stops, Space is GO.
    void formKeyPress(int keyAscii);

    // --- pages and assignments ---------------------------------------------------------
    void pageUp();
    void pageDown();
    void showPage(int page);
    void clearAssign();
    // A cue being deleted: its buttons lose it; the window counts as created from now on.
    int deleteCueAssign(int cueIndex);
    // After a new or opened show, or the page names and buttons changed elsewhere.
    void refresh();

private:
    void fire(int page, int index);
    void fireMainButton(int index);

    ShowData *m_show = nullptr;
    bool m_loaded = false;
    int m_marked = -1;
};

// The one instance the program uses, over showData().
HotCuePages &hotscene();

} // namespace kvx
