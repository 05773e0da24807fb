/*
 * Maps menu items to the module windows they open and runs those commands against the Workspace.
 * runWindowCommand asks whether the window is registered before it opens anything. When it is not,
 * the menu caption is cut down to a readable name and shown in a message, and the workspace stays
 * untouched.
 */
#include "shell/window_commands.h"

#include "platform/ui/prompter.h"
#include "shell/workspace.h"

namespace kvx {

const std::vector<WindowCommand> &windowCommands()
{
    // The window names must match, case included, the names given to Workspace::registerWindow;
    // otherwise the command reports its window as not available.
    static const std::vector<WindowCommand> table {
        // View
        { "mnuCuelist", "clist", true },
        { "mnuComments", "Comments", true },
        { "mnuHotScene", "hotscene", true },
        { "mnuExtTrig", "extTrig", false },
        { "mnuSysCommand", "sysCommand", true },
        { "mnuCD", "CDplayer", true },
        { "mnuClock", "clock", false },
        { "mnuClockTriggers", "clockTrigger", false },
        { "mnuMessaging", "network", true },
        { "mnuTransport", "transport", true },
        { "mnuGoButton", "goButton", true },
        // Audio
        { "mnuWave", "mediaPlayer", true },
        { "mnuDsplayer", "wavPlayer", true },
        { "mnuDslist", "dslist", true },
        { "mnuMediaFiles", "mediafiles", false },
        { "mnuDSMixer", "playerMixer", true },
        { "mnuRoutingGroups", "routingMixer", false },
        { "mnuToneGen", "toneGenerator", false },
        { "mnuTimeline", "timeline", false },
        { "mnuSysLevel", "systemLevel", false },
        // MIDI and Comms
        { "mnuControl", "MIDIControl", true },
        { "mnuShowControl", "MSC", true },
        { "mnuMidiSeq", "midiSeq", true },
        { "mnuSeqMan", "seqManager", false },
        { "mnuMachineControl", "machineControl", true },
        { "mnuKeyzone", "zoneExplorer", false },
        { "mnuMidiMonitor", "midiMonitor", true },
        { "mnuCueTrigTable", "cueTriggerMap", false },
        { "mnuTimecodeCapture", "timecodeCapture", false },
        { "mnuTimecode", "timecode", true },
        { "mnuMap", "MIDIMapper", false },
        { "mnuSerial", "serial", true },
        { "mnuTelnet", "telnetResponse", false },
        { "mnuCommsSetup", "commsSetup", false },
        // Cue
        { "mnuRearrange", "actArrange", false },
    };
    return table;
}

QString notAvailableText(const QString &caption)
{
    QString name = caption;
    name.remove(QLatin1Char('&'));
    // Pop-up captions carry their key after a run of blanks ("GO! Next Act      F6").
    const qsizetype gap = name.indexOf(QLatin1String("  "));
    // A run of blanks at the very start does not separate a key: cutting at 0 would leave no name.
    if (gap > 0)
        name.truncate(gap);
    name = name.trimmed();
    // "&Open..." has become "Open..." by now and ends as "Open", so the sentence carries no dots
    // in its middle.
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name + QStringLiteral(" is not available in this version.");
}

void showNotAvailable(const QString &caption)
{
    showMessage(PromptIcon::Information, QStringLiteral("KVX Show Control"),
                notAvailableText(caption));
}

bool runWindowCommand(Workspace &workspace, const WindowCommand &command, const QString &caption)
{
    const QString window = QString::fromLatin1(command.window);
    // This check comes first because openWindow marks an entry open and ticks its item even when
    // no window is registered under the name.
    if (!workspace.isRegistered(window)) {
        showNotAvailable(caption);
        return false;
    }
    workspace.openWindow(window);
    if (command.focus)
        workspace.focusWindow(window);
    return true;
}

} // namespace kvx
