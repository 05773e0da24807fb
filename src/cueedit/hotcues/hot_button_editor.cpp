/*
 * Moves a hot button's settings between the show data and the editor's fields. editButton or
 * addFromDragDrop first decides whether the button's own cue or a dropped one is used;
 * loadButtonFields fills the fields from that choice, and ok checks them and writes them back. The
 * target is the page and selected button held by HotCuePages, read anew on each call, so the
 * selection has to stay put between loading and OK.
 */
#include "cueedit/hotcues/hot_button_editor.h"

#include "cueedit/hotcues/hot_cue_look.h"
#include "cueedit/hotcues/hot_cue_pages.h"
#include "cuelist/cue_numbers.h"
#include "cuelist/running_order.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <cmath>

namespace kvx {

namespace {

const QString kStoreFailed
    = QStringLiteral("Cannot Store Cue: Cue either doesnt exist, or is unlinkable");

} // namespace

HotButtonEditor::HotButtonEditor(ShowData &show, HotCuePages &pages)
    : m_show(show)
    , m_pages(pages)
{
}

bool HotButtonEditor::editButton()
{
    // A slot the show's array lacks reads as a blank button, so it gets this message too.
    if (m_pages.button(m_pages.page(), m_pages.selectedButton()).cueRef.isEmpty()) {
        showMessage(PromptIcon::Information, QStringLiteral("Hot Scene"),
                    QStringLiteral("Nothing to edit! To assign button, drag a cue from the "
                                   "cuelist onto button."));
        return false;
    }
    m_editExisting = true;
    return true;
}

void HotButtonEditor::addFromDragDrop(int cueIndex)
{
    m_dropCue = cueIndex;
    m_editExisting = false;
}

int HotButtonEditor::cueToAssign() const
{
    // The reference holds a cue index as text, read here in hundredths: "12" becomes 1200 and the
    // division brings back 12.
    if (m_editExisting)
        return cueHundredths(m_pages.button(m_pages.page(), m_pages.selectedButton()).cueRef) / 100;
    return m_dropCue;
}

HotButtonFields HotButtonEditor::loadButtonFields() const
{
    const HotButton &b = m_pages.button(m_pages.page(), m_pages.selectedButton());
    HotButtonFields f;
    f.fontName = b.fontName;
    f.fontSize = b.fontSize;
    f.fontItalic = b.fontItalic != 0;
    f.fontBold = b.fontBold != 0;
    f.colour = b.backColour;
    f.buttonNumber = m_pages.selectedButton() + 1;
    f.page = m_pages.page();
    f.pageDescription = m_pages.pageName(m_pages.page());
    f.key = b.shortcutKey;
    f.dataOnly = b.dataOnly != 0;
    const int cue = cueToAssign();
    // With an index outside the cue array, the number and title keep their defaults from
    // HotButtonFields.
    if (cue >= 0 && size_t(cue) < m_show.cueArray.size()) {
        const CueRecord &c = m_show.cueArray[size_t(cue)];
        f.cueNumber = c.cueNumber;
        if (m_editExisting)
            f.title = b.caption;
        else
            f.title = c.description; // a drop proposes the cue's description
    }
    return f;
}

QString HotButtonEditor::keyBoxAfter(const QString &current, int keyAscii, bool caseSense)
{
    if (keyAscii == 8)
        return {};
    if (keyAscii < 33 || keyAscii > 126)
        return current;
    // The new character replaces the old one instead of being appended, so a key is a single
    // character. Without caseSense "a" is kept as "A", the form hotKeyPress looks for when case
    // does not count.
    const QString k = QString(QChar(char16_t(keyAscii)));
    return caseSense ? k : k.toUpper();
}

bool HotButtonEditor::ok(HotButtonFields &f)
{
    if (f.cueNumber.isEmpty()) {
        showMessage(PromptIcon::Information, QStringLiteral("Hot Scene"),
                    QStringLiteral("You must select a cue to assign button to!"));
        return false;
    }
    const int page = m_pages.page();
    const int index = m_pages.selectedButton();
    if (!f.key.isEmpty()) {
        for (int p = 1; p <= kHotPages; ++p) {
            for (int b = 0; b < kHotButtonsPerPage; ++b) {
                // The button being edited is passed over, so keeping its own key raises no
                // question.
                if ((p == page && b == index) || m_pages.button(p, b).shortcutKey != f.key)
                    continue;
                const PromptAnswer a = showMessage(
                    PromptIcon::Question, QStringLiteral("Overwrite shortcut?"),
                    QStringLiteral("The shortcut key [%1] is already assigned to hotbutton: "
                                   "%2 on page %3. Do you wish to overwrite?")
                        .arg(f.key, m_pages.button(p, b).caption)
                        .arg(p),
                    PromptButtons::YesNo);
                if (a != PromptAnswer::Yes)
                    return false;
                m_pages.button(p, b).shortcutKey.clear();
            }
        }
    }
    // A title that starts with "Cue" is treated as a generated one and rebuilt from the number,
    // whatever followed the word: with number 12.50 it becomes "Cue 12.50".
    if (f.title == QLatin1String("Unassigned") || f.title.startsWith(QLatin1String("Cue")))
        f.title = QStringLiteral("Cue ") + f.cueNumber;

    // The cue is found before anything is written, so a failed lookup leaves the button
    // whole: the live cue in the running order that carries the number shown.
    const int wanted = cueHundredths(f.cueNumber);
    // 0 can mean "not found" because index 0 is the header cue, which a button cannot fire.
    // Numbers are compared in hundredths rather than as text.
    int found = 0;
    walkRunningOrder(m_show.cueArray, [&](int i, const CueRecord &c) {
        if (cueHundredths(c.cueNumber) != wanted)
            return false;
        found = i;
        return true;
    });
    if (found == 0) {
        showMessage(PromptIcon::Critical, QStringLiteral("Hot Scene Error"), kStoreFailed);
        return false;
    }

    HotButton &b = m_pages.button(page, index);
    b.fontName = f.fontName;
    b.fontSize = int32_t(std::nearbyint(f.fontSize)); // halves to the even neighbour
    b.fontItalic = f.fontItalic ? -1 : 0;
    b.fontBold = f.fontBold ? -1 : 0;
    b.caption = f.title;
    // The array index is stored, not the cue number, so the button still points to the same slot
    // after the cue is renumbered.
    b.cueRef = QString::number(found);
    b.shortcutKey = f.key;
    if (f.colour != 0)
        b.backColour = f.colour;
    else
        b.backColour = settings().appearance.darkTheme ? kHotDarkEmptyBack : kHotLightEmptyBack;
    b.dataOnly = f.dataOnly ? -1 : 0;
    // Names are indexed by the page number itself. If the list is too short the description is
    // dropped and OK still succeeds.
    if (size_t(page) < m_show.hotButtonPageNames.size())
        m_show.hotButtonPageNames[size_t(page)] = f.pageDescription;
    return true;
}

} // namespace kvx
