/*
 * Decides whether a passcode opens the lock and moves the program between locked and unlocked. A
 * typed text is compared with the stored passcode, then with the master hash file. The passcode
 * entry and the link's message both end in leave(), which undoes lockTriggers() and then runs the
 * installed handlers.
 */
#include "shell/system_lock.h"

#include "platform/numeric/numeric.h"
#include "platform/ui/prompter.h"
#include "shell/output_switches.h"
#include "shell/settings_services.h"
#include "shell/shell_state.h"
#include "show/settings/settings.h"

#include <QFile>
#include <sodium.h>

namespace kvx {

SystemLock::SystemLock(Settings &settings, OutputSwitches &switches)
    : m_settings(settings)
    , m_switches(switches)
{
}

bool SystemLock::accepts(const QString &passcode) const
{
    const QString &code = m_settings.general.lockPasscode;
    // A stored passcode that could not be opened is unknown, not empty: only the master
    // passcode opens then.
    if (!m_settings.secretSealed(QStringLiteral("systemLock"), code) && passcode == code)
        return true;
    return matchesMasterPasscode(passcode);
}

void SystemLock::lockTriggers()
{
    // The toggle then always lands on "off" and the toolbar button follows.
    m_switches.triggersDisabled = numeric::kOff;
    m_switches.disableTriggers();
    m_locked = true;
}

void SystemLock::unlockTriggers()
{
    // The mirror of lockTriggers(): the opposite preset makes the same toggle land on the other
    // side. m_locked stays as it is here; leave() clears it.
    m_switches.triggersDisabled = numeric::kOn;
    m_switches.disableTriggers();
}

void SystemLock::leave()
{
    unlockTriggers();
    // The flag must fall before m_close runs, because the lock window ignores a close while
    // isLocked() is true.
    m_locked = false;
    if (m_close)
        m_close();
    if (m_unlocked)
        m_unlocked();
}

bool SystemLock::checkLockPasscode(const QString &typed)
{
    if (!accepts(typed)) {
        showMessage(PromptIcon::Critical, QStringLiteral("System Lock"),
                    QStringLiteral("Incorrect Passcode!"));
        return false;
    }
    // The slaves are told before the local window closes.
    if (numeric::isOn(m_settings.network.netmaster))
        callIfSet(settingsServices().sendUnlock);
    leave();
    return true;
}

void SystemLock::networkExit()
{
    // Takes the same exit as a correct passcode but does not call sendUnlock, so the message is
    // not passed on.
    leave();
}

bool SystemLock::setPasscode(const QString &current, const QString &newCode, const QString &confirm)
{
    const QString title = shellState().appTitle;
    if (!accepts(current)) {
        showMessage(PromptIcon::None, title, QStringLiteral("Existing Passcode does not match!"));
        return false;
    }
    if (newCode != confirm) {
        showMessage(PromptIcon::None, title, QStringLiteral("New Passcode entries do not match!"));
        return false;
    }
    m_settings.general.lockPasscode = newCode;
    // accepts() skips a stored code that counts as sealed, so the mark goes once a new code
    // replaces it.
    m_settings.sealedSecrets.removeAll(QStringLiteral("systemLock"));
    showMessage(PromptIcon::None, title, QStringLiteral("New Passcode Set!"));
    return true;
}

QString masterPasscodeFilePath()
{
    const QString env = qEnvironmentVariable("KVX_MASTER_PASSCODE_FILE");
    return env.isEmpty() ? QStringLiteral("/etc/kvx/master-passcode") : env;
}

std::optional<QByteArray> masterPasscodeHash(const QString &passcode)
{
    if (passcode.isEmpty() || sodium_init() < 0)
        return std::nullopt;
    const QByteArray pw = passcode.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The salt is random, so hashing one passcode twice gives two different lines, and either
    // verifies. Non-zero means the hashing failed, for instance for lack of memory.
    if (crypto_pwhash_str(hash, pw.constData(), quint64(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return std::nullopt;
    return QByteArray(hash);
}

bool matchesMasterPasscode(const QString &typed)
{
    // An empty text could only match an empty master passcode, which accepts nothing.
    if (typed.isEmpty() || sodium_init() < 0)
        return false;
    QFile file(masterPasscodeFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // crypto_pwhash_STRBYTES includes the closing NUL, so the limit holds the longest hash plus
    // its line end, which trimmed() removes.
    const QByteArray hash = file.readLine(crypto_pwhash_STRBYTES + 2).trimmed();
    if (hash.isEmpty())
        return false;
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), quint64(pw.size())) == 0;
}

SystemLock &systemLock()
{
    static SystemLock lock(settings(), outputSwitches());
    return lock;
}

} // namespace kvx
