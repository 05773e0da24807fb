/*
 * Keeps the current hot-cue page and selected button in the show data and turns presses and typed
 * keys into cue commands. A main-grid press updates the selection and the mark, firingCue then
 * checks the button's reference, and fire hands the cue to controlOperations as a send or a go.
 * The mark lives in this object rather than in the show, with -1 for none. The changed callback,
 * when set, runs after the state is updated.
 */
#include "cueedit/hotcues/hot_cue_pages.h"

#include "cueedit/hot_button_assign.h"
#include "cuelist/control_operations.h"
#include "cuelist/cue_numbers.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QRegularExpression>

#include <cmath>

namespace kvx {

namespace {

bool on(qint16 flag)
{
    return flag != 0;
}

// The leading decimal number of a text, rounded; 0 when it has none.
long long roundedValue(const QString &text)
{
    // Text after the number is ignored, so "12 x" gives 12; llround takes halves away from zero,
    // so "2.5" gives 3.
    static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = lead.match(text);
    if (!m.hasMatch())
        return 0;
    return std::llround(m.captured(0).trimmed().toDouble());
}

// The const lookup returns this for a slot that does not exist, so callers can read the result
// without a test.
const HotButton kNoButton {};

} // namespace

HotCuePages::HotCuePages(ShowData *show)
    : m_show(show)
{
}

void HotCuePages::setShowData(ShowData *show)
{
    m_show = show;
    m_marked = -1;
}

void HotCuePages::setLoaded(bool on)
{
    m_loaded = on;
    if (on && m_show) {
        m_show->hotPage = 1;
        m_show->hotButtonIndex = 0;
        m_marked = -1;
    }
}

int HotCuePages::page() const
{
    return m_show ? m_show->hotPage : 1;
}

int HotCuePages::selectedButton() const
{
    return m_show ? m_show->hotButtonIndex : 0;
}

const HotButton &HotCuePages::button(int page, int index) const
{
    if (!m_show || !m_show->hotButtons.contains(page, index))
        return kNoButton;
    return m_show->hotButtons(page, index);
}

HotButton &HotCuePages::button(int page, int index)
{
    // Gives writers something to write to when the slot does not exist. It is blanked on each such
    // request, so what was written is lost and cannot show up in a later lookup.
    static HotButton scratch;
    if (!m_show || !m_show->hotButtons.contains(page, index)) {
        scratch = HotButton {};
        return scratch;
    }
    return m_show->hotButtons(page, index);
}

QString HotCuePages::pageName(int page) const
{
    if (!m_show || page < 0 || size_t(page) >= m_show->hotButtonPageNames.size())
        return {};
    return m_show->hotButtonPageNames[size_t(page)];
}

int HotCuePages::staticPage()
{
    const int p = settings().appearance.hotCuePage;
    return (p >= 1 && p <= kHotPages) ? p : 1;
}

bool HotCuePages::staticShown()
{
    return settings().appearance.hotCueMode == 2;
}

QString HotCuePages::windowCaption() const
{
    QString caption = QStringLiteral("Hot Cues - ") + pageName(page());
    if (staticShown())
        caption += QStringLiteral(" [Static Page %1]").arg(staticPage());
    return caption;
}

int HotCuePages::firingCue(const HotButton &b) const
{
    if (!m_show || b.cueRef.isEmpty())
        return 0;
    const long long c = roundedValue(b.cueRef);
    const auto &cues = m_show->cueArray;
    // A reference from the file is checked here: outside the array, the header cue and a
    // deleted slot fire nothing.
    if (c <= 0 || c >= (long long)cues.size())
        return 0;
    const CueRecord &cue = cues[size_t(c)];
    // Either sign marks a deleted slot: the reserved cue number, compared in hundredths, or the
    // reserved next link.
    if (cueHundredths(cue.cueNumber) == DELETED_CUE * 100 || cue.nextCue == DELETED_CUE)
        return 0;
    return int(c);
}

void HotCuePages::fire(int page, int index)
{
    const HotButton &b = button(page, index);
    const int cue = firingCue(b);
    if (cue == 0)
        return;
    if (b.dataOnly)
        controlOperations().sendCue(cue);
    else
        controlOperations().goCue(cue);
}

void HotCuePages::fireMainButton(int index)
{
    if (!m_show || index < 0 || index >= kHotButtonsPerPage)
        return;
    // The selection moves even when the button has no cue to fire. This method leaves the changed
    // call to its callers, so a key that fires several buttons causes one update.
    m_marked = -1;
    m_show->hotButtonIndex = int16_t(index);
    if (on(settings().general.hotsceneShowLast))
        m_marked = index;
    fire(page(), index);
}

void HotCuePages::pressMain(int index)
{
    fireMainButton(index);
    if (changed)
        changed();
}

void HotCuePages::pressStatic(int index)
{
    // A static press leaves the page, selection and mark as they are, so changed is not called.
    if (index >= 0 && index < kHotButtonsPerPage)
        fire(staticPage(), index);
}

void HotCuePages::selectAndMark(int index)
{
    if (!m_show || index < 0 || index >= kHotButtonsPerPage)
        return;
    m_show->hotButtonIndex = int16_t(index);
    m_marked = index;
    if (changed)
        changed();
}

void HotCuePages::hotKeyPress(const QString &typed)
{
    if (!m_show || typed.isEmpty() || typed.at(0).unicode() == 0)
        return;
    QString key = typed.left(1);
    if (!on(settings().general.hotsceneCaseSense))
        key = key.toUpper();
    bool fired = false;
    for (int p = 1; p <= kHotPages; ++p) {
        for (int b = 0; b < kHotButtonsPerPage; ++b) {
            if (button(p, b).shortcutKey != key)
                continue;
            // The page has to be switched before firing, because fireMainButton fires on the
            // current page. The loops do not stop at a match: every button with this key fires,
            // and the page of the last one stays current.
            if (p != page())
                m_show->hotPage = int16_t(p);
            fireMainButton(b);
            fired = true;
        }
    }
    if (fired && changed)
        changed();
}

void HotCuePages::formKeyPress(int keyAscii)
{
    // A disabled space becomes 0, which hotKeyPress ignores, so it neither starts a cue nor
    // reaches a button.
    if (keyAscii == 32 && on(settings().general.disableSpacebar))
        keyAscii = 0;
    if (keyAscii == 27) {
        controlOperations().stopStage();
        return;
    }
    if (keyAscii == 32) {
        controlOperations().go();
        return;
    }
    hotKeyPress(QString(QChar(keyAscii)));
}

void HotCuePages::pageUp()
{
    if (page() < kHotPages)
        showPage(page() + 1);
}

void HotCuePages::pageDown()
{
    if (page() > 1)
        showPage(page() - 1);
}

void HotCuePages::showPage(int p)
{
    if (!m_show || p < 1 || p > kHotPages)
        return;
    m_show->hotPage = int16_t(p);
    refresh();
}

void HotCuePages::refresh()
{
    // The mark is a button index without a page, so if kept it would point to the same position on
    // the newly shown page.
    m_marked = -1;
    if (changed)
        changed();
}

void HotCuePages::clearAssign()
{
    // Back colour 0 does not show, since hotButtonColours paints a button without a cue in the
    // theme's colours.
    unassignHotButton(button(page(), selectedButton()), 0);
    refresh();
}

int HotCuePages::deleteCueAssign(int cueIndex)
{
    if (!m_show)
        return 0;
    // The window is created by this call in the original sense: from now on typed keys reach
    // the pages, on page 1.
    ensureLoaded();
    // The refresh follows even when nothing was cleared, so the mark is dropped either way.
    const int cleared = deleteHotButtonCueAssign(m_show->hotButtons, cueIndex);
    refresh();
    return cleared;
}

HotCuePages &hotscene()
{
    // Built on the first call and shared from then on; setShowData points it to another show.
    static HotCuePages pages(&showData());
    return pages;
}

} // namespace kvx
