#pragma once
// The hot-button editor's logic: the fields it shows for the selected button, the key box
// filter and OK, which checks, finds the cue and only then writes the button and the page
// name. The dialog shows the fields and asks its questions through the prompter. UI thread.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

namespace kvx {

class HotCuePages;
struct ShowData;

struct HotButtonFields
{
    int page = 1;
    QString pageDescription;
    int buttonNumber = 1; // 1..20
    QString cueNumber = QStringLiteral("0.00");
    QString title = QStringLiteral("Unassigned");
    QString key;
    bool dataOnly = false;
    QString fontName;
    double fontSize = 8;
    bool fontBold = false;
    bool fontItalic = false;
    int32_t colour = 0; // 0: none chosen, the theme's empty colour is stored
};

class HotButtonEditor
{
public:
    HotButtonEditor(ShowData &show, HotCuePages &pages);

    // "Edit Button...": false, after the message, when the selected button has no cue.
    bool editButton();
    // A cue dropped on the selected button.
    void addFromDragDrop(int cueIndex);
    bool editingExisting() const { return m_editExisting; }

    // The fields for the selected button, as the editor opens.
    HotButtonFields loadButtonFields() const;
    // Where the editor opens on `screen`: centred across, and above the middle by half its
    // height (twice its height is taken off the screen's before halving).
    static QPoint placeOnScreen(const QRect &screen, const QSize &editor)
    {
        return screen.topLeft()
            + QPoint((screen.width() - editor.width()) / 2,
                     (screen.height() - 2 * editor.height()) / 2);
    }
    // The key box after a typed character (8 empties it; other keys outside 33..126 leave
    // it as it was).
    static QString keyBoxAfter(const QString &current, int keyAscii, bool caseSense);
    // OK: true when stored (the editor closes); false leaves it open as typed. `fields`
    // gets the title OK settled on.
    bool ok(HotButtonFields &fields);

private:
    int cueToAssign() const;

    ShowData &m_show;
    HotCuePages &m_pages;
    bool m_editExisting = false;
    int m_dropCue = 0;
};

} // namespace kvx
