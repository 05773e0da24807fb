/*
 * Counts minute ticks up to a backup and holds that backup off while audio plays. The fifth tick
 * either runs the backup callback or starts the retry timer, which then asks every five seconds
 * until playback has ended. toggleAutoSave drives this clock and the allowBackup setting as one
 * switch.
 */
#include "shell/auto_save.h"

#include "platform/ui/prompter.h"
#include "show/settings/general_settings.h"

namespace kvx {

AutoSave::AutoSave(TimerService *service)
    : m_timer(service)
    , m_retry(service)
{
    m_timer.setIntervalMs(kTickMs);
    m_retry.setIntervalMs(kRetryMs);
    m_timer.setTimeoutHandler([this] { autoSaveTimer_Timer(); });
    m_retry.setTimeoutHandler([this] { autoSaveTimerFailed_Timer(); });
}

void AutoSave::setEnabled(bool on)
{
    m_ticks = 0;
    m_timer.setEnabled(on);
    if (!on)
        m_retry.stop();
}

void AutoSave::autoSaveTimer_Timer()
{
    if (++m_ticks < kTicksPerBackup)
        return;
    m_ticks = 0;
    if (audioPlaying()) {
        m_retry.setEnabled(true);
        return;
    }
    m_retry.stop();
    if (m_backup)
        m_backup();
}

void AutoSave::autoSaveTimerFailed_Timer()
{
    // Each retry clears the count, so the minute timer cannot fall due meanwhile and the next
    // backup waits for five new ticks after this one.
    m_ticks = 0;
    if (audioPlaying())
        return;
    m_retry.stop();
    if (m_backup)
        m_backup();
}

bool toggleAutoSave(AutoSave &autoSave, GeneralSettings &general, bool showSavedOnce)
{
    if (general.allowBackup) {
        autoSave.setEnabled(false);
        general.allowBackup = 0;
        return false;
    }
    if (!showSavedOnce)
        showMessage(PromptIcon::Information, QStringLiteral("Auto-Save"),
                    QStringLiteral("Please be aware that Auto-Save will only commence after the "
                                   "first Save operation , and will only occur when there is no "
                                   "audio playback. Re-Enable each time KVX is restarted."));
    autoSave.setEnabled(true);
    general.allowBackup = -1;
    return true;
}

} // namespace kvx
