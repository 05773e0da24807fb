#include "shell/shut_down.h"

#include "platform/registry/safe_file_save.h"
#include "platform/ui/prompter.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/unattended_prompter.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"

namespace kvx {

namespace {

const QString kExitTitle = QStringLiteral("Exit KVX Show Control");

void run(const std::function<void()> &fn)
{
    if (fn)
        fn();
}

} // namespace

ShutDown &shutDown()
{
    static ShutDown instance(shellState(), settings(), showCommands());
    return instance;
}

ShutDown::ShutDown(ShellState &state, Settings &settings, ShowCommands &commands)
    : m_state(state)
    , m_settings(settings)
    , m_commands(commands)
{
}

bool ShutDown::queryUnload()
{
    if (m_state.appExiting)
        return true;
    // No show, or one that is as it was opened or saved: nothing to save, only whether to
    // end at all.
    if (m_state.showFileName.isEmpty() || !m_commands.showChanged()) {
        if (showMessage(PromptIcon::Question, kExitTitle,
                        QStringLiteral("Are you sure you want to exit KVX?"), PromptButtons::YesNo)
            != PromptAnswer::Yes)
            return false;
        m_state.appExiting = -1;
        return true;
    }
    const PromptAnswer answer = showMessage(PromptIcon::Question, kExitTitle,
                                            QStringLiteral("Do you want to save ")
                                                + m_state.showFileName + QStringLiteral("?"),
                                            PromptButtons::YesNoCancel);
    if (answer == PromptAnswer::Cancel)
        return false;
    // A save that the disk refused keeps the program running, so the show is not lost.
    if (answer == PromptAnswer::Yes
        && m_commands.mnuSave_Click() == ShowCommands::SaveResult::Failed)
        return false;
    m_state.appExiting = -1;
    return true;
}

void ShutDown::unload()
{
    // A signal may have run it already; the window's close then only closes.
    if (m_unloaded)
        return;
    m_unloaded = true;
    run(m_hooks.unloadChildWindows);
    run(m_hooks.unloadSettingsDialog);
    run(m_hooks.unloadOperationsLog);
    run(m_hooks.unloadWaveTimer);
    run(m_hooks.closeMidi);
    run(m_hooks.shutdownAudio);
    if (m_state.refusedCopy)
        return;
    using registrycontrols::SettingsSection;
    constexpr SettingsSection kSections[]
        = { SettingsSection::General, SettingsSection::Appearance, SettingsSection::Network,
            SettingsSection::Audio, SettingsSection::Midi };
    if (m_state.settingsPending) {
        // Ended before the start-up read them: what is in memory are defaults. The show
        // to reopen is still the one stored, as the start-up never got to it.
        for (SettingsSection section : kSections) {
            if (m_hooks.readSection)
                m_hooks.readSection(int(section));
            else
                registrycontrols::readSettings(section);
        }
        m_state.settingsPending = false;
    } else if (m_state.showFileName.isEmpty()) {
        m_settings.general.recentopen = 0;
    }
    // What changed since an earlier failure is lost now unless the operator hears of it.
    registrycontrols::reportNextSaveFailure();
    for (SettingsSection section : kSections) {
        if (m_hooks.saveSection)
            m_hooks.saveSection(int(section));
        else
            registrycontrols::saveSettings(section);
    }
}

void ShutDown::terminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    m_state.appExiting = -1;
    // Nobody answers a box now, and one would hold the exit up.
    const UnattendedPrompter unattended;
    run(m_hooks.cancelFileJobs);
    m_commands.recoveryBackup();
    unload();
    // The process ends next, in the middle of whatever a worker writes: nothing of it may
    // stay behind under a name.
    SafeFileSave::removeTempsInProgress();
}

} // namespace kvx
