#pragma once
// The auto-save clock: a minute timer that writes the backup every fifth tick, and a
// five-second retry while audio plays, so no backup is written during playback. The
// backup itself is ShowCommands' business. Runs on the timer service; UI thread only.
#include "platform/timer/periodic_timer.h"

#include <functional>

namespace kvx {

class AutoSave
{
public:
    static constexpr int64_t kTickMs = 60000;
    static constexpr int64_t kRetryMs = 5000;
    static constexpr int kTicksPerBackup = 5;

    // Binds to `service`, or to timerService() when null.
    explicit AutoSave(TimerService *service = nullptr);

    // guiTimerRunning: true while audio plays. backup: writes the backup when it may.
    void setAudioPlaying(std::function<bool()> query) { m_audioPlaying = std::move(query); }
    void setBackup(std::function<void()> backup) { m_backup = std::move(backup); }

    // autoSaveTimer on or off; either way the count starts again.
    void setEnabled(bool on);
    bool isEnabled() const { return m_timer.isEnabled(); }
    bool retryPending() const { return m_retry.isEnabled(); }
    int ticks() const { return m_ticks; }

    // The two timer events (also callable directly).
    void autoSaveTimer_Timer();
    void autoSaveTimerFailed_Timer();

private:
    bool audioPlaying() const { return m_audioPlaying && m_audioPlaying(); }

    PeriodicTimer m_timer;
    PeriodicTimer m_retry;
    int m_ticks = 0;
    std::function<bool()> m_audioPlaying;
    std::function<void()> m_backup;
};

struct GeneralSettings;

// "Enable Per-Session Auto-Save Backup": switches allowBackup and the timer together; a
// show never saved hears first that the backup starts only after a save. Returns the
// item's new tick.
bool toggleAutoSave(AutoSave &autoSave, GeneralSettings &general, bool showSavedOnce);

} // namespace kvx
