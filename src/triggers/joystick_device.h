#pragma once
// Where the joystick's position comes from: a device that answers "what is held now".
// The Linux reader runs a thread on /dev/input/js*; tests use a scripted device.
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace kvx {

struct JoystickState
{
    // Axis positions 0..65535, centred at 32767; button bits: bit 0..3 = buttons 1..4.
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
    uint32_t buttons = 0;

    static JoystickState centred() { return { 32767, 32767, 32767, 0 }; }
    bool operator==(const JoystickState &) const = default;
};

class JoystickDevice
{
public:
    virtual ~JoystickDevice() = default;
    // The position now; false when no joystick answers.
    virtual bool read(JoystickState &state) = 0;
};

// The first joystick of Linux's joystick interface. A reader thread follows the event
// stream of the device node and keeps the latest position; read() copies it, so the UI
// thread never blocks on the device. A device that is missing or goes away is looked for
// again every second.
class LinuxJoystick : public JoystickDevice
{
public:
    explicit LinuxJoystick(QString path = QStringLiteral("/dev/input/js0"));
    ~LinuxJoystick() override;

    bool read(JoystickState &state) override;

    // Applies one event of the Linux joystick interface (struct js_event) to `state`.
    static void applyEvent(JoystickState &state, uint8_t type, uint8_t number, int16_t value);

private:
    void run();

    const QString m_path;
    std::mutex m_mutex;
    JoystickState m_state; // guarded by m_mutex
    bool m_open = false; // guarded by m_mutex
    std::atomic<bool> m_stop { false };
    int m_wakePipe[2] = { -1, -1 };
    std::thread m_thread;
};

} // namespace kvx
