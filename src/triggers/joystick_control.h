#pragma once
// Game-port joystick control: polls the device every 50 ms, turns buttons 1-4 (and, with
// extended support, the X and Y axes pulled low) into presses and releases of eight
// logical buttons, and runs the action each button is set to. GO-type actions share one
// debounce period. While the settings dialog is shown a press only lights its indicator.
// UI thread only; the device read itself never blocks (see JoystickDevice).
#include "platform/timer/one_shot_timer.h"
#include "platform/timer/periodic_timer.h"
#include "triggers/joystick_device.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>

namespace kvx {

// What the joystick reaches in the rest of the program. Empty members are passed over.
struct JoystickHooks
{
    using Action = std::function<void()>;
    using Query = std::function<bool()>;

    Query modalOpen; // a modal dialog holds the main window
    Query cueListVisible;
    Query settingsShown; // the settings dialog: presses only light indicators
    std::function<void(int button, bool on)> indicator; // the dialog's indicator of a button
    Action focusCueList;

    Action go;
    Action stopStage; // one stage of the three-stage stop (Esc)
    Query headerSelected; // the selected cue is the header "0.00"
    Query lastSelected; // the selected cue has no next cue
    std::function<void(bool standby)> highlightPrev;
    std::function<void(bool standby)> highlightNext;
    Action restartShow;
    Action cueBack;
    Action goSelected;
    Action nextAct;
    Action pauseAllAudio;
    Action resumeAllAudio;
    std::function<void(int seconds)> fadeAllAudio;
    std::function<void(int list)> fireTriggerList;
    Action stopAllAudio;
};

// Settings the control reads on every press and poll.
struct JoystickSettings
{
    bool extended = false; // buttons 5-8 from the axes
    int axisThreshold = 17000;
    int debounceMs = 200;
    std::array<int, 9> button { 0, 1, 2, 3, 4, 0, 0, 0, 0 }; // [1]..[8]: action numbers
};

class JoystickControl : public QObject
{
    Q_OBJECT

public:
    explicit JoystickControl(JoystickDevice *device, QObject *parent = nullptr);

    JoystickHooks &hooks() { return m_hooks; }
    void setSettingsSource(std::function<JoystickSettings()> source)
    {
        m_settings = std::move(source);
    }
    void setDevice(JoystickDevice *device) { m_device = device; }
    JoystickDevice *device() const { return m_device; }

    void enable(); // polling on
    void disable(); // polling and debounce off
    bool isPolling() const { return m_poll.isEnabled(); }
    void updateDebounceTime();

    // Calibration from the X axis while the operator holds button 5: returns the new
    // threshold, or nothing when it stays. Shows its messages through the prompter.
    std::optional<int> calibrate(int currentThreshold);
    int resetCalibration();

    // One poll, as the 50 ms timer runs it.
    void poll();

    bool buttonDown(int b) const { return m_down[size_t(b)]; }
    bool debounceActive() const { return m_debounceActive; }
    bool holdBlock() const { return m_holdBlock; }

private:
    void pollButtons(const JoystickState &s);
    void pollAxis(uint32_t pos, bool &latched, int highButton, int lowButton, int threshold);
    void pressed(int b);
    void released(int b);
    void perform(int action);
    bool debounced();
    static bool ask(const JoystickHooks::Query &q) { return q && q(); }
    static void run(const JoystickHooks::Action &a)
    {
        if (a)
            a();
    }

    JoystickDevice *m_device;
    JoystickHooks m_hooks;
    std::function<JoystickSettings()> m_settings;
    std::array<bool, 9> m_down {};
    bool m_xLatched = false;
    bool m_yLatched = false;
    bool m_holdBlock = false;
    bool m_debounceActive = false;
    PeriodicTimer m_poll;
    OneShotTimer m_debounce;
};

} // namespace kvx
