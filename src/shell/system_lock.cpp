#include "shell/system_lock.h"

#include "platform/numeric/numeric.h"
#include "platform/ui/prompter.h"
#include "shell/output_switches.h"
#include "shell/settings_services.h"
#include "shell/shell_state.h"
#include "show/settings/settings.h"

namespace kvx {

SystemLock::SystemLock(Settings &settings, OutputSwitches &switches)
    : m_settings(settings)
    , m_switches(switches)
{
}

bool SystemLock::accepts(const QString &passcode) const
{
    if (passcode == m_settings.general.lockPasscode)
        return true;
    const QString master = m_masterPasscode ? m_masterPasscode() : QString();
    return !master.isEmpty() && passcode == master;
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
    m_switches.triggersDisabled = numeric::kOn;
    m_switches.disableTriggers();
}

void SystemLock::leave()
{
    unlockTriggers();
    m_locked = false;
    if (m_close)
        m_close();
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
    showMessage(PromptIcon::None, title, QStringLiteral("New Passcode Set!"));
    return true;
}

SystemLock &systemLock()
{
    static SystemLock lock(settings(), outputSwitches());
    return lock;
}

} // namespace kvx
