#pragma once
// The system lock's logic: which passcodes unlock, switching incoming triggers off while
// locked and on again when left, the master's unlock over the machine link, and changing
// the passcode. The lock windows only show it and pass the typed text. UI thread only.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace kvx {

struct Settings;
class OutputSwitches;

class SystemLock
{
public:
    static constexpr int kMaxPasscodeLength = 8;

    SystemLock(Settings &settings, OutputSwitches &switches);

    // Closes the lock window; the window installs it while it is shown.
    void setCloseHandler(std::function<void()> close) { m_close = std::move(close); }
    // Told after every unlock, the window closed (what waited for the unlock goes on).
    void setUnlockedHandler(std::function<void()> unlocked) { m_unlocked = std::move(unlocked); }

    bool accepts(const QString &passcode) const;
    bool isLocked() const { return m_locked; }

    // Entering the lock: incoming triggers off, whatever they were.
    void lockTriggers();
    // Leaving it: incoming triggers on, whatever they were before the lock.
    void unlockTriggers();

    // Enter in the lock window. A wrong code shows "Incorrect Passcode!" and keeps the lock;
    // the right one tells the slaves (on the link master), switches triggers on and closes
    // the window. Returns true when unlocked.
    bool checkLockPasscode(const QString &typed);
    // The master's unlock message: no passcode, no message.
    void networkExit();

    // The set-passcode window's OK. Shows the outcome; true when the passcode changed.
    bool setPasscode(const QString &current, const QString &newCode, const QString &confirm);

private:
    void leave();

    Settings &m_settings;
    OutputSwitches &m_switches;
    std::function<void()> m_close;
    std::function<void()> m_unlocked;
    bool m_locked = false;
};

// The installation's master passcode, which unlocks as well as the operator's: kept only as
// a salted Argon2id hash (libsodium's crypto_pwhash_str text) on the first line of a file
// the installation owns, /etc/kvx/master-passcode, or the file KVX_MASTER_PASSCODE_FILE
// names. No file, an empty one or an unreadable one means no master passcode.
QString masterPasscodeFilePath();
// The line to put in that file for `passcode`; nothing for an empty passcode.
std::optional<QByteArray> masterPasscodeHash(const QString &passcode);
// True when `typed` is the master passcode (never for an empty text).
bool matchesMasterPasscode(const QString &typed);

// The program's lock, over the program's settings and switches.
SystemLock &systemLock();

} // namespace kvx
