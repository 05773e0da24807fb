/*
 * Each poll reads the device once and passes the state of every button to pressed or released,
 * which act only when it differs from m_down; that turns a held button into a single press. A
 * press then goes to the settings dialog's indicator or through perform to the hook of its action.
 * Two flags hold presses back: m_debounceActive drops GO-type actions for a while, and m_holdBlock
 * refuses all new presses until a release.
 */
#include "triggers/joystick_control.h"

#include "platform/ui/prompter.h"

namespace kvx {

namespace {

constexpr int kDefaultThreshold = 17000;

} // namespace

JoystickControl::JoystickControl(JoystickDevice *device, QObject *parent)
    : QObject(parent)
    , m_device(device)
{
    // A default source, so that m_settings can be called below and before setSettingsSource. The
    // debounce interval is taken from it once; a new source reaches the timer only through
    // updateDebounceTime.
    m_settings = [] {
        return JoystickSettings {};
    };
    m_poll.setIntervalMs(50);
    m_poll.setTimeoutHandler([this] { poll(); });
    m_debounce.setIntervalMs(m_settings().debounceMs);
    m_debounce.setTimeoutHandler([this] { m_debounceActive = false; });
}

void JoystickControl::enable()
{
    m_poll.setEnabled(true);
}

void JoystickControl::disable()
{
    m_poll.stop();
    // The debounce ends with its timer, or the GO actions would stay refused for good.
    m_debounce.stop();
    m_debounceActive = false;
}

// Ends a running period as well, so the next GO is accepted at once.
void JoystickControl::updateDebounceTime()
{
    m_debounce.setIntervalMs(m_settings().debounceMs);
    m_debounce.stop();
    m_debounceActive = false;
}

void JoystickControl::poll()
{
    JoystickState s;
    // A failed read counts as everything let go, so a lost device presses nothing.
    if (!m_device || !m_device->read(s))
        s = JoystickState::centred();
    pollButtons(s);
    const JoystickSettings set = m_settings();
    if (set.extended) {
        pollAxis(s.x, m_xLatched, 5, 6, set.axisThreshold);
        pollAxis(s.y, m_yLatched, 7, 8, set.axisThreshold);
    }
}

void JoystickControl::pollButtons(const JoystickState &s)
{
    for (int b = 1; b <= 4; ++b) {
        // Bit 0 is button 1, bit 3 is button 4.
        if (s.buttons & (1u << (b - 1)))
            pressed(b);
        else
            released(b);
    }
}

// With threshold 17000, a first reading of 9000 presses highButton and one of 2500 presses
// lowButton. The latch then keeps that choice while the axis moves on below the threshold; both
// are released only at 17000 or above.
void JoystickControl::pollAxis(uint32_t pos, bool &latched, int highButton, int lowButton,
                               int threshold)
{
    // The axis pulled low is one press, chosen where it first crosses below the threshold.
    if (int64_t(pos) >= threshold) {
        released(highButton);
        released(lowButton);
        latched = false;
    } else if (!latched) {
        latched = true;
        pressed(pos <= 3000 ? lowButton : highButton);
    }
}

void JoystickControl::pressed(int b)
{
    // A press refused by the hold block is not marked as down, so a button still held when the
    // block ends counts as a new press on a following poll.
    if (m_holdBlock || m_down[size_t(b)])
        return;
    m_down[size_t(b)] = true;
    if (ask(m_hooks.settingsShown)) {
        if (m_hooks.indicator)
            m_hooks.indicator(b, true);
        return;
    }
    perform(m_settings().button[size_t(b)]);
}

void JoystickControl::released(int b)
{
    if (!m_down[size_t(b)])
        return;
    m_down[size_t(b)] = false;
    if (ask(m_hooks.settingsShown) && m_hooks.indicator)
        m_hooks.indicator(b, false);
    // The release of any button that was marked as down lifts the block, not only of the one that
    // set it.
    m_holdBlock = false;
}

// Tests and claims the period in one call: the first caller gets false and must start m_debounce
// afterwards, since only that timer, disable or updateDebounceTime clears the flag.
bool JoystickControl::debounced()
{
    if (m_debounceActive)
        return true;
    m_debounceActive = true;
    return false;
}

void JoystickControl::perform(int action)
{
    // An unset cueListVisible hook reads as false, so without it no action runs at all.
    if (ask(m_hooks.modalOpen) || !ask(m_hooks.cueListVisible))
        return;
    run(m_hooks.focusCueList);
    const auto goType = [this](const JoystickHooks::Action &a) {
        if (debounced())
            return;
        // The flag is already set while the action runs and the timer starts after it, so the
        // period counts from the action's end. A GO-type press within it is dropped, not queued.
        run(a);
        m_debounce.start();
    };
    switch (action) {
    case 1:
        goType(m_hooks.go);
        break;
    case 2:
        run(m_hooks.stopStage);
        break;
    case 3:
    case 8:
        // Action 3 passes standby as true, 8 as false; 4 and 9 below do the same for the next cue.
        if (!ask(m_hooks.headerSelected) && m_hooks.highlightPrev)
            m_hooks.highlightPrev(action == 3);
        break;
    case 4:
    case 9:
        if (!ask(m_hooks.lastSelected) && m_hooks.highlightNext)
            m_hooks.highlightNext(action == 4);
        break;
    case 5:
        run(m_hooks.restartShow);
        break;
    case 6:
        run(m_hooks.cueBack);
        break;
    case 7:
        goType(m_hooks.goSelected);
        break;
    case 10:
        goType(m_hooks.nextAct);
        break;
    case 11:
        run(m_hooks.pauseAllAudio);
        break;
    case 12:
        run(m_hooks.resumeAllAudio);
        break;
    case 13:
    case 14:
        // Nothing runs here; further presses are refused until a button is released.
        m_holdBlock = true;
        break;
    case 15:
        if (m_hooks.fadeAllAudio)
            m_hooks.fadeAllAudio(5);
        break;
    case 16:
    case 17:
    case 18:
    case 19:
        if (m_hooks.fireTriggerList)
            m_hooks.fireTriggerList(action - 15);
        break;
    case 20:
        run(m_hooks.stopAllAudio);
        break;
    default:
        break;
    }
}

// Stores nothing; the caller has to keep the returned value. A held reading of 12000 gives 15000,
// and the margin of 3000 keeps the held axis below the threshold that pollAxis compares with. A
// reading above 30000 counts as not held and returns nothing.
std::optional<int> JoystickControl::calibrate(int currentThreshold)
{
    Q_UNUSED(currentThreshold);
    JoystickState s;
    if (!m_device || !m_device->read(s)) {
        showMessage(PromptIcon::Critical, QStringLiteral("Gameport Axis Calibration"),
                    QStringLiteral("Unable to calibrate Extended buttons. Setting to default."));
        return kDefaultThreshold;
    }
    if (s.x <= 30000) {
        const int threshold = int(s.x) + 3000;
        showMessage(PromptIcon::Information, QStringLiteral("Gameport"),
                    QStringLiteral("New threshold: %1").arg(threshold));
        return threshold;
    }
    showMessage(PromptIcon::Critical, QStringLiteral("Gameport"),
                QStringLiteral("Press and Hold Button 5!"));
    return std::nullopt;
}

// Only announces and returns the default; the device is not read.
int JoystickControl::resetCalibration()
{
    showMessage(PromptIcon::Information, QStringLiteral("Gameport"),
                QStringLiteral("New threshold: %1").arg(kDefaultThreshold));
    return kDefaultThreshold;
}

} // namespace kvx
