/*
 * Holds the menus and the toolbar as fixed tables and answers questions about them. The menu tree
 * is stored flat: a row names its parent as text, and whether it is a submenu, a separator or a
 * command is worked out from the rows when asked. buildMenuTable runs once, on the first call of
 * menuTable, and findMenuItem then indexes the finished rows by the text menuId makes. Those ids
 * tie the parts together: the start-up ticks, the hide and disable lists and the toolbar commands
 * refer to rows by id, so renaming a row means changing them too.
 */
#include "shell/menu_table.h"

#include "show/settings/settings.h"

#include <QHash>

namespace kvx {

namespace {

// Both constants are plain true, so the position decides what they mean, not the letter: item
// takes hidden before disabled. A row that is only disabled has to pass false first, as mnuAGroups
// does.
constexpr bool H = true; // hidden at start
constexpr bool D = true; // disabled at start

// The empty parent marks a top-level row, and runsCommand relies on it. The braces fill MenuEntry
// by position, so these four helpers must follow any change in the order of its fields.
MenuEntry bar(const char *name, const char *caption)
{
    return { name, -1, "", caption, "", "", false, false, false };
}

// Parentless like a bar; the last flag is all that tells the two apart. Code that looks only for
// an empty parent gets the popups as well.
MenuEntry popup(const char *name, const char *caption)
{
    return { name, -1, "", caption, "", "", false, false, true };
}

// The index -1 says "not part of an array", so menuId gives the bare name. The parent is matched
// by its exact text and nothing here checks it: a misspelt one leaves the row outside its menu
// without any error.
MenuEntry item(const char *parent, const char *name, const char *caption, const char *shortcut = "",
               const char *icons = "", bool hidden = false, bool disabled = false)
{
    return { name, -1, parent, caption, shortcut, icons, hidden, disabled, false };
}

// Rows of an array share one name and differ by index alone, so that "mnuRecentFile" with index 3
// has the id "mnuRecentFile(3)". They take no shortcut and no icon, and start enabled.
MenuEntry arrayItem(const char *parent, const char *name, int index, const char *caption,
                    bool hidden)
{
    return { name, index, parent, caption, "", "", hidden, false, false };
}

// Rows are kept in the order they are added, and menuTable hands them out in that order. A new row
// needs an id of its own, since the lookup in findMenuItem has room for one row per id.
std::vector<MenuEntry> buildMenuTable()
{
    std::vector<MenuEntry> t;
    auto add = [&t](MenuEntry s) {
        t.push_back(s);
    };

    add(bar("mnuFile", "&File"));
    // Nothing in this row says that it opens a submenu. The two rows below name it as their
    // parent, which makes isSubMenu true and runsCommand false for it; without them it would count
    // as a command.
    add(item("mnuFile", "mnuNewChoose", "New", "", "NEW2"));
    add(item("mnuNewChoose", "mnuNew", "S&how", "Ctrl+N", "NEW2"));
    add(item("mnuNewChoose", "mnuNewCue", "C&uelist", "", "NEWCUELIST"));
    add(item("mnuFile", "mnuOpen", "&Open Show...", "Ctrl+O", "OPEN2"));
    // The caption "-" makes a separator, and runsCommand tests for exactly that text. Separators
    // still carry names of their own, because they go into the same id lookup as the other rows.
    add(item("mnuFile", "gap1", "-"));
    add(item("mnuFile", "mnuSave", "&Save Show", "Ctrl+S", "SAVE2"));
    add(item("mnuFile", "mnuSaveas", "Save Show &As...", "", "SAVEAS"));
    add(item("mnuFile", "gapA", "-"));
    add(item("mnuFile", "mnuAutoSave", "Enable Per-Session Auto-Save Backup"));
    add(item("mnuFile", "gapB", "-"));
    add(item("mnuFile", "mnuCopyAudio", "Export Show to New &Folder", "", "COPYAUDIO"));
    add(item("mnuFile", "mnuValidate", "&Validate Show Integrity", "", "VALIDATE"));
    add(item("mnuFile", "gap20", "-"));
    add(item("mnuFile", "mnuPrintCue", "&Print Cue Sheet"));
    add(item("mnuPrintCue", "mnuPrint", "Printer", "Ctrl+P", "PRINT"));
    add(item("mnuPrintCue", "mnuPrintText", "Text File", "", "SAVE2"));
    add(item("mnuFile", "gap2", "-"));
    add(item("mnuFile", "mnuClose", "&Close Show", "Ctrl+F11", "CLOSE2"));
    // The separator, the four file rows and the gap after them all start hidden, so an empty list
    // leaves no stray lines between Close and Quit.
    add(item("mnuFile", "mnuRecentFileSep", "-", "", "", H));
    // The index starts at 1 here. Only the indexed ids exist: findMenuItem finds
    // "mnuRecentFile(1)" but returns null for plain "mnuRecentFile".
    add(arrayItem("mnuFile", "mnuRecentFile", 1, "RecentFile1", H));
    add(arrayItem("mnuFile", "mnuRecentFile", 2, "RecentFile2", H));
    add(arrayItem("mnuFile", "mnuRecentFile", 3, "RecentFile3", H));
    add(arrayItem("mnuFile", "mnuRecentFile", 4, "RecentFile4", H));
    add(item("mnuFile", "mnuGap25", "-", "", "", H));
    add(item("mnuFile", "mnuQuit", "&Quit", "Ctrl+F12", "EXIT"));

    add(bar("mnuCue", "&Cue"));
    add(item("mnuCue", "mnuAdd", "&Add Cue", "Ctrl+A", "PLUS2"));
    add(item("mnuCue", "mnuEditCue", "&Edit Cue", "Ctrl+E", "EDITCUE"));
    add(item("mnuCue", "mnuInsert", "&Insert Cue", "Ctrl+I", "INSERT2"));
    add(item("mnuCue", "mnuDelete", "&Delete Cue", "", "DELETE2"));
    add(item("mnuCue", "gapR", "-"));
    add(item("mnuCue", "mnuCopyCue", "Copy Cue", "Ctrl+C"));
    add(item("mnuCue", "mnuPasteCue", "Paste Cue", "Ctrl+V"));
    add(item("mnuCue", "gapC", "-"));
    add(item("mnuCue", "mnuRearrange", "Cue Management", "", "REARRANGE"));
    add(item("mnuCue", "mnuCuelistOps", "Cuelist Operations"));
    add(item("mnuCuelistOps", "mnuRenumber", "Ren&umber Cues", "", "NUMBER"));
    add(item("mnuCuelistOps", "mnuReplicatePC", "Replicate MIDI Mixer PC"));
    add(item("mnuCuelistOps", "mnuOffsetPC", "Offset MIDI Mixer PC"));
    add(item("mnuCue", "gap8", "-"));
    add(item("mnuCue", "mnuSendcue", "&GO! Next Cue", "F12", "GO2"));
    add(item("mnuCue", "mnuGoThisCue", "G&O! Selected Cue", "F4", "GOCURRENT"));
    add(item("mnuCue", "mnuSendPrev", "Se&nd Prev Cue", "F11"));
    add(item("mnuCue", "mnuSendCur", "Send Selected Cue", "F3"));
    add(item("mnuCue", "mnuNextAct", "GO! Next Act", "F6"));
    add(item("mnuCue", "mnuStandby", "&Standby Cue", "F8", "WARN2"));
    add(item("mnuCue", "mnuGotoCue", "Go&to Cue...", "F9", "GOTO2"));
    add(item("mnuCue", "gap9", "-"));
    add(item("mnuCue", "mnuRestart", "To&p of Show", "F5", "RESTART2"));

    add(bar("mnuView", "&View"));
    add(item("mnuView", "mnuCuelist", "&Cue List", "Shift+F1"));
    add(item("mnuView", "mnuComments", "&Notepad", "Shift+F2"));
    add(item("mnuView", "mnuHotScene", "&Hot Cues"));
    add(item("mnuView", "mnuExtTrig", "E&xternal Triggers"));
    add(item("mnuView", "mnuSysCommand", "System Command"));
    add(item("mnuView", "gap13", "-"));
    // Hidden and disabled at once, so bringing the row back takes clearing both states.
    // runsCommand looks at neither flag and still counts it as a command.
    add(item("mnuView", "mnuCD", "CD &Player (Legacy)", "Shift+F3", "", H, D));
    add(item("mnuView", "mnuClock", "Clock &Display"));
    add(item("mnuView", "mnuClockTriggers", "Clock Tri&ggers"));
    add(item("mnuView", "mnuMessaging", "Network &Messaging", "Shift+F4"));
    add(item("mnuView", "mnuTransport", "&Transport Panel"));
    add(item("mnuView", "mnuGoButton", "Simple GO! &Button"));
    add(item("mnuView", "gap12", "-"));
    add(item("mnuView", "mnuCColumns", "Cuelist Columns"));
    // loadTicks names the five column rows by these ids and takes each tick from the appearance
    // setting of its column.
    add(item("mnuCColumns", "mnuColNum", "Cue Number"));
    add(item("mnuCColumns", "mnuColLink", "Link To"));
    add(item("mnuCColumns", "mnuColTime", "Time"));
    add(item("mnuCColumns", "mnuColPage", "Page Number"));
    add(item("mnuCColumns", "mnuColMem", "Memory State"));
    add(item("mnuView", "mnuQExpand", "&Expanded Cue List View"));

    add(bar("mnuAudio", "&Audio"));
    add(item("mnuAudio", "mnuWave", "&Media Player (Legacy)", "", "", H, D));
    add(item("mnuAudio", "mnuDsplayer", "&WavPlayer", "Shift+F5"));
    add(item("mnuAudio", "mnuDslist", "WavPlayer &File Overview", "Shift+F6"));
    add(item("mnuAudio", "mnuGap20", "-"));
    add(item("mnuAudio", "mnuMediaFiles", "Media Manager", "", "SHOWMEDIA2"));
    add(item("mnuAudio", "mnuGap21", "-"));
    add(item("mnuAudio", "mnuDSMixer", "WavPlayer Live Mi&xer", "Shift+F7", "MIXER"));
    add(item("mnuAudio", "mnuRoutingGroups", "Routing Groups", "", "BUSSREMAP", H, D));
    add(item("mnuAudio", "mnuToneGen", "&Tone Generator", "", "SINEWAVE"));
    add(item("mnuAudio", "mnuTimeline", "Cue Timeline View", "Shift+F8", "TIMELINE"));
    add(item("mnuAudio", "mnuSysLevel", "System Audio Level", "", "BUSSREMAP"));
    add(item("mnuAudio", "mnuGap22", "-"));
    // Hidden from the start, and one of the three names runsCommand leaves out, so showing it
    // would not by itself make it a command.
    add(item("mnuAudio", "mnuHotSpot", "HotSpot! Playback Pad", "", "", H));
    add(item("mnuAudio", "mnuGapF", "-", "", "", H));
    add(item("mnuAudio", "mnuPauseWav", "&Pause All WavPlayers", "", "PAUSEALLWAV"));
    add(item("mnuAudio", "mnuResumeWav", "&Resume All WavPlayers", "", "RESUMEALLWAV"));
    add(item("mnuAudio", "mnuStopDS", "Stop All Wave &Playback", "", "STOPALLWAV"));
    add(item("mnuAudio", "mnuCompFades", "&Complete Active Fades", "", "COMPFADES"));
    add(item("mnuAudio", "mnuFadeAll", "Fade and Stop All Audio", "", "FADEALL"));
    add(item("mnuAudio", "GAP_AB", "-"));
    add(item("mnuAudio", "mnuPlayerLevelAdjust", "Player Level Adjust", "", "WAVLEVELADJUST"));
    add(item("mnuAudio", "mnuPlayerRouting", "Player Default Routing"));
    add(item("mnuAudio", "mnuAsioInfo", "Audio Engine Info"));
    add(item("mnuAudio", "mnuAudioSetup", "Audio Setup..."));

    add(bar("mnuMidi", "&MIDI"));
    add(item("mnuMidi", "mnuControl", "MIDI &Command", "Shift+F9"));
    add(item("mnuMidi", "mnuShowControl", "MIDI &Show Control", "Shift+F11"));
    add(item("mnuMidi", "mnuMidiSeq", "MIDI Se&quence"));
    add(item("mnuMidi", "mnuGap23", "-"));
    add(item("mnuMidi", "mnuSeqMan", "Sequence &Manager", "Shift+F12", "SEQMANAGER"));
    add(item("mnuMidi", "mnuMachineControl", "Machine Control"));
    add(item("mnuMidi", "mnuKeyzone", "&Keyzone Explorer", "", "PIANO"));
    add(item("mnuMidi", "mnuGap24", "-"));
    add(item("mnuMidi", "mnuMidiMonitor", "&Input Monitor", "", "MONITOR"));
    add(item("mnuMidi", "mnuCueTrigTable", "Cue &Trigger Map", "", "MIDICUEMAP"));
    add(item("mnuMidi", "mnuTimecodeCapture", "Timecode Capture"));
    add(item("mnuMidi", "mnuTimecode", "Timeco&de Display"));
    add(item("mnuMidi", "gap14", "-"));
    add(item("mnuMidi", "mnuFullNotesOff", "&Full Note Off Cycle"));
    add(item("mnuMidi", "mnuMIDIReset", "&Reset Controllers", "", "RESET"));
    add(item("mnuMidi", "mnuMIDInotesoff", "&All Notes Off", "", "NOTESOFF2"));
    add(item("mnuMidi", "gapM_S", "-"));
    add(item("mnuMidi", "mnuControllerMap", "MIDI Control Mapping..."));
    add(item("mnuMidi", "mnuMap", "MIDI Output Setup..."));

    add(bar("mnuComms", "C&omms"));
    add(item("mnuComms", "mnuSerial", "&Serial/Network Command"));
    add(item("mnuComms", "mnuTelnet", "Telnet Terminal", "", "TELNET"));
    add(item("mnuComms", "mnuSepCom", "-"));
    add(item("mnuComms", "mnuCommsSetup", "Comms Setup..."));

    add(bar("mnuTools", "&Tools"));
    // The icon key here is not the toolbar key of the same spelling. The toolbar button STOP leads
    // to this row, while the button STOPALL has no entry in toolbarMenuCommand. Menu icon keys and
    // toolbar keys are separate sets of names.
    add(item("mnuTools", "mnuStopCurrent", "Stop &Current Action", "", "STOPALL"));
    add(item("mnuTools", "mnuForceUpdate", "&Force Network File Update", "", "NETWORK2"));
    add(item("mnuTools", "mnuUpdateRemote", "Update Remote List"));
    add(item("mnuTools", "mnuGap16", "-"));
    add(item("mnuTools", "mnuStartTimer", "Start Internal Timer", "", "STARTTIMER"));
    add(item("mnuTools", "mnuStopTimer", "Stop Internal Timer", "", "STOPTIMER"));
    add(item("mnuTools", "mnuGap17", "-"));
    add(item("mnuTools", "mnuOpLog", "Operations Log", "", "OPLOG"));
    add(item("mnuTools", "gap10", "-"));
    add(item("mnuTools", "mnuLockSystem", "Lock System", "Ctrl+L"));
    add(item("mnuTools", "mnuSetLockPass", "Set Lock Passcode"));
    add(item("mnuTools", "mnulockGap", "-"));
    add(item("mnuTools", "mnuSettings", "&Settings...", "", "SETTINGS2"));

    add(bar("mnuWindow", "&Window"));
    add(item("mnuWindow", "mnuTilevert", "Tile &Vertically", "", "TILEVERT"));
    add(item("mnuWindow", "mnuTilehor", "Tile &Horizontally", "", "TILEHOR"));
    add(item("mnuWindow", "mnuCascade", "&Cascade", "", "CASCADE"));
    add(item("mnuWindow", "mnuClosewin", "Close &All", "", "CLOSEALL"));

    add(bar("mnuHlp", "&Help"));
    add(item("mnuHlp", "mnuHelp", "&Contents", "", "HELP2", H, D));
    add(item("mnuHlp", "gap3", "-", "", "", H));
    add(item("mnuHlp", "mnuAbout", "&About KVX Show Control...", "", "ABOUT"));

    // Many of these rows offer what the Cue menu offers, but under names of their own. Each
    // therefore has its own id and click handler name: mnuQadd_Click here, mnuAdd_Click there.
    add(popup("mnuQ", "Cuelist"));
    // The key is only text in the caption, set apart with blanks, and the shortcut field stays
    // empty. The Cue menu row mnuAdd already holds Ctrl+A, and in Qt two active actions with the
    // same key are ambiguous, so that neither is triggered.
    add(item("mnuQ", "mnuQadd", "Add Cue              Ctrl+A", "", "PLUS2"));
    add(item("mnuQ", "mnuQinsert", "Insert Cue           Ctrl+I", "", "INSERT2"));
    add(item("mnuQ", "mnuQSep2", "-"));
    add(item("mnuQ", "mnuQcopy", "Copy Cue", "", "COPY"));
    // The one row with two icon keys. They are parted by a comma without a blank, because
    // iconRegistrations splits at the comma and does not trim: a blank would become part of the
    // second key.
    add(item("mnuQ", "mnuQPaste", "Paste Cue", "", "PASTE,PASTECUE"));
    add(item("mnuQ", "mnuQsep4", "-"));
    add(item("mnuQ", "mnuQPasteEvent", "Paste Audio Event(s)", "", "PASTEEVENT"));
    add(item("mnuQ", "mnuQsep3", "-"));
    add(item("mnuQ", "mnuQstandby", "Standby Cue       F8", "", "WARN2"));
    add(item("mnuQ", "mnuQsendthis", "Send This Cue     F3"));
    add(item("mnuQ", "mnuQsendCue", "GO! This Cue       F4", "", "GOCURRENT"));
    add(item("mnuQ", "mnuQsendNext", "GO! Next Cue     F12", "", "GO2"));
    add(item("mnuQ", "mnuQNextAct", "GO! Next Act      F6"));
    add(item("mnuQ", "mnuQSep", "-"));
    add(item("mnuQ", "mnuQdelete", "Delete Cue", "", "DELETE2"));
    add(item("mnuQ", "mnuQSep5", "-"));
    add(item("mnuQ", "mnuRefreshList", "Refresh List", "", "REFRESH"));

    // All but the delete row start hidden, the separator included, so at first the menu holds a
    // single entry.
    add(popup("mnuQE", "Cuelist-Events"));
    add(item("mnuQE", "mnuQEcopy", "Copy Audio Event", "", "COPY", H));
    add(item("mnuQE", "mnuQEAllCopy", "Copy All Audio Events", "", "COPYALL", H));
    add(item("mnuQE", "mnuQEpaste", "Paste Event", "", "PASTEEVENT", H));
    add(item("mnuQE", "mnuQEsep1", "-", "", "", H));
    add(item("mnuQE", "mnuQEdelete", "Delete Event", "", "DELETE2"));

    add(popup("mnuHot", "Hot Scenes"));
    add(item("mnuHot", "mnuHotAssign", "Edit Button...", "", "HOTASSIGN"));
    add(item("mnuHot", "mnuHotClear", "Clear Assignment", "", "DELETE2"));
    add(item("mnuHot", "Hotspace", "-"));
    add(item("mnuHot", "mnuPageUp", "Page +", "", "PLUS2"));
    add(item("mnuHot", "mnuPageDown", "Page -", "", "MINUS"));
    add(item("mnuHot", "Hotspace2", "-"));
    add(item("mnuHot", "mnuShowStatic", "Show Static Buttons"));
    add(item("mnuHot", "mnuSplitVertically", "Split Page Vertically"));
    // The five page rows below make this a submenu. loadTicks builds their ids from the numbers 1
    // to 5, so a sixth page would need a row here and a higher bound in that loop.
    add(item("mnuHot", "mnuSelectStaticPage", "Select Static Page"));
    add(item("mnuSelectStaticPage", "mnuStatic1", "Page 1"));
    add(item("mnuSelectStaticPage", "mnuStatic2", "Page 2"));
    add(item("mnuSelectStaticPage", "mnuStatic3", "Page 3"));
    add(item("mnuSelectStaticPage", "mnuStatic4", "Page 4"));
    add(item("mnuSelectStaticPage", "mnuStatic5", "Page 5"));
    add(item("mnuHot", "mnuHotCaseSensitive", "Case Sensitive Keypress"));
    add(item("mnuHot", "mnuHotShowLast", "Show Last Fired"));

    add(popup("mnuWavoverview2", "wavOverview2"));
    add(item("mnuWavoverview2", "mnuStopOver", "Stop Player", "", "STOP"));
    add(item("mnuWavoverview2", "mnuPauseOver", "Pause/Resume Player", "", "PAUSE"));
    add(item("mnuWavoverview2", "gap32", "-"));
    add(item("mnuWavoverview2", "mnuFadeOver", "Fade Out Player", "", "FADEALL"));
    add(item("mnuWavoverview2", "mnuCancelFadeOver", "Cancel Fade", "", "STOPALL"));

    add(popup("mnuClockDisplay", "ClockDisplay"));
    add(item("mnuClockDisplay", "mnuDispClock", "Show Clock Display"));
    add(item("mnuClockDisplay", "mnuDispLink", "Show Link Time"));

    add(popup("mnuWavDisplay", "WavDisplay"));
    // The letter at the end of the caption is again only text. The empty shortcut has to be
    // written out, since the icon key is the argument after it.
    add(item("mnuWavDisplay", "mnuWDStart", "Set as Start Point                    S", "",
             "WAVESTART"));
    add(item("mnuWavDisplay", "mnuWDend", "Set as End Point                      E", "",
             "WAVEEND"));
    add(item("mnuWavDisplay", "mnuWDLoopIn", "Set as Loop In Point                I", "",
             "WAVELOOPIN"));
    add(item("mnuWavDisplay", "mnuWDLoopOut", "Set as Loop Out Point            O", "",
             "WAVELOOPOUT"));
    add(item("mnuWavDisplay", "gap30", "-"));
    add(item("mnuWavDisplay", "mnuWDcursorStart", "Cursor to Start Position", "", "CURSORSTART"));
    add(item("mnuWavDisplay", "mnuWDcursorEnd", "Cursor to End Position", "", "CURSOREND"));
    add(item("mnuWavDisplay", "mnuWDjumpCurrent", "Jump to Cursor", "", "CURSORJUMP"));
    add(item("mnuWavDisplay", "gap31", "-"));
    add(item("mnuWavDisplay", "mnuWDPlayRange", "Play Cue Range                      P", "",
             "WAVEPLAYRANGE"));
    add(item("mnuWavDisplay", "mnuWDPlayLoopIn", "Play from Loop In", "", "WAVEPLAYLOOPIN"));
    add(item("mnuWavDisplay", "mnuWDPlayBeginning", "Play from File Start", "", "WAVEPLAYBEGIN"));
    add(item("mnuWavDisplay", "mnuWDPlayRangeCursor", "Play from Cursor to Cue End", "",
             "WAVEPLAYRANGECURSOR"));
    add(item("mnuWavDisplay", "mnuWDPlayCursorFull", "Play from Cursor to File End", "",
             "WAVEPLAYCURSOR"));
    add(item("mnuWavDisplay", "WDGap2", "-"));
    add(item("mnuWavDisplay", "mnuWDCopyMarkers", "Copy Markers"));
    add(item("mnuWDCopyMarkers", "mnuWDCopyStartPoint", "Copy Start Point to All Players in Cue"));
    add(item("mnuWDCopyMarkers", "mnuWDCopyEndPoint", "Copy End Point to All Players in Cue"));
    add(item("mnuWDCopyMarkers", "mnuWDCopyLoopSettings",
             "Copy Loop Settings to All Players in Cue"));

    add(popup("mnuAvailRoutingGroups", "availableGroups"));
    // Disabled but visible: it stands as a heading over the groups. runsCommand leaves it out by
    // name, because its parent and caption alone would let it pass as a command.
    add(item("mnuAvailRoutingGroups", "mnuAGroups", "Available Groups", "", "", false, D));
    add(item("mnuAvailRoutingGroups", "mnuGroupsSep", "-"));
    // Index 0 is a real array index, as only a negative one means "no array"; the id is
    // "mnuRGroups(0)".
    add(arrayItem("mnuAvailRoutingGroups", "mnuRGroups", 0, "<No Group>", false));

    add(popup("mnuTrackMenu", "trackMenu"));
    add(item("mnuTrackMenu", "mnuTrackStartCursor", "Set Start at Cursor", "", "WAVESTART"));
    add(item("mnuTrackMenu", "mnuTrackEndCursor", "Set End at Cursor", "", "WAVEEND"));
    add(item("mnuTrackMenu", "mnuTrackCursor", "Move to Cursor", "", "MOVECURSOR"));
    add(item("mnuTrackMenu", "mnuTrackOrigin", "Move to Origin", "", "MOVEORIGIN"));
    add(item("mnuTrackMenu", "mnuTrackSep1", "-"));
    add(item("mnuTrackMenu", "mnuTrackAllOrigin", "Move All to Origin", "", "MOVEALLORIGIN"));
    add(item("mnuTrackMenu", "mnuTrackRemoveOffset", "Remove Cue Start Offset", "",
             "REMOVEOFFSET"));
    add(item("mnuTrackMenu", "mnuTrackSep2", "-"));
    add(item("mnuTrackMenu", "mnuTrackDisabled", "Player Disabled"));
    add(item("mnuTrackMenu", "mnuTrackSep3", "-"));
    add(item("mnuTrackMenu", "mnuTrackDelete", "Delete", "", "DELETE2"));
    return t;
}

} // namespace

const std::vector<MenuEntry> &menuTable()
{
    // Built on the first call and not altered afterwards, so references and pointers to its rows
    // hold until the program ends. findMenuItem depends on this: a vector that grew later could
    // move its rows and leave the stored pointers dangling.
    static const std::vector<MenuEntry> table = buildMenuTable();
    return table;
}

QString menuId(const MenuEntry &item)
{
    const QString name = QString::fromLatin1(item.name);
    // The test is for below zero, not for zero, so the first row of a zero-based array keeps its
    // number. Examples: index -1 with mnuOpen gives "mnuOpen", index 2 with mnuRecentFile gives
    // "mnuRecentFile(2)".
    return item.index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(item.index);
}

const MenuEntry *findMenuItem(const QString &id)
{
    // Filled once, on the first lookup, with pointers into the static table rather than copies of
    // the rows. The match is exact, including upper and lower case, and an unknown id gives null,
    // which the caller has to check.
    static const QHash<QString, const MenuEntry *> byId = [] {
        QHash<QString, const MenuEntry *> h;
        for (const MenuEntry &m : menuTable())
            h.insert(menuId(m), &m);
        return h;
    }();
    return byId.value(id, nullptr);
}

bool isSubMenu(const MenuEntry &item)
{
    // A row is a submenu when some other row names it as parent, so bars and popups with rows
    // under them answer true as well. Each call may walk the whole table, and runsCommand calls
    // this for the rows that have a parent.
    for (const MenuEntry &m : menuTable()) {
        if (qstrcmp(m.parent, item.name) == 0)
            return true;
    }
    return false;
}

bool runsCommand(const MenuEntry &item)
{
    // Three kinds of row have nothing to run: a top-level menu, an item that only opens a submenu,
    // and a separator. The parent is tested first, which spares top-level rows the walk through
    // the table.
    if (item.parent[0] == '\0' || isSubMenu(item) || QLatin1String(item.caption) == "-")
        return false;
    // These rows look like ordinary commands to the tests above, so they can only be left out by
    // name. A renamed row would drop out of this list unnoticed and count as a command again.
    for (const char *none : { "mnuHotSpot", "mnuQEpaste", "mnuAGroups" }) {
        if (QLatin1String(item.name) == QLatin1String(none))
            return false;
    }
    return true;
}

QString clickHandlerName(const MenuEntry &item)
{
    // The index is left out on purpose of the shared name: the four recent-file rows all give
    // "mnuRecentFile_Click", and whoever handles the click needs the row's index to tell which one
    // was meant.
    return QString::fromLatin1(item.name) + QStringLiteral("_Click");
}

std::vector<IconRegistration> iconRegistrations()
{
    std::vector<IconRegistration> out;
    for (const MenuEntry &m : menuTable()) {
        const QString keys = QString::fromLatin1(m.iconKeys);
        // Needed before the split: splitting an empty text gives a list with one empty string, so
        // every row without an icon would be registered under an empty key.
        if (keys.isEmpty())
            continue;
        // One record for each key, not for each row: "PASTE,PASTECUE" on mnuQPaste gives two
        // records with the same id and caption. The caption goes in as the table has it, with its
        // & marks, as in "S&how".
        for (const QString &key : keys.split(QLatin1Char(',')))
            out.push_back({ menuId(m), QString::fromLatin1(m.caption), key });
    }
    return out;
}

std::vector<std::pair<QString, bool>> loadTicks(const Settings &settings)
{
    const AppearanceSettings &a = settings.appearance;
    const GeneralSettings &g = settings.general;
    // The tests differ by setting. The flags count as set for any value but 0, so the -1 that
    // toggleAutoSave stores in allowBackup shows a tick; the columns need exactly 1, and a -1
    // there would show none. The cue list is ticked whatever the settings say.
    std::vector<std::pair<QString, bool>> ticks = {
        { QStringLiteral("mnuCuelist"), true },
        { QStringLiteral("mnuAutoSave"), g.allowBackup != 0 },
        { QStringLiteral("mnuColNum"), a.colCue == 1 },
        { QStringLiteral("mnuColLink"), a.colLink == 1 },
        { QStringLiteral("mnuColTime"), a.colTime == 1 },
        { QStringLiteral("mnuColPage"), a.colPage == 1 },
        { QStringLiteral("mnuColMem"), a.colMem == 1 },
        { QStringLiteral("mnuShowStatic"), a.hotCueMode == 2 },
        { QStringLiteral("mnuSplitVertically"), a.hotCueVertical != 0 },
        { QStringLiteral("mnuHotCaseSensitive"), g.hotsceneCaseSense != 0 },
        { QStringLiteral("mnuHotShowLast"), g.hotsceneShowLast != 0 },
    };
    // At most one of the five pages gets the tick: with hotCuePage at 3, mnuStatic3 is true and
    // the others are false. A value outside 1 to 5 leaves all of them unticked.
    for (int page = 1; page <= 5; ++page)
        ticks.emplace_back(QStringLiteral("mnuStatic%1").arg(page), a.hotCuePage == page);
    return ticks;
}

QStringList showMenusHidden()
{
    // Top-level ids only. The File, Tools and Help menus are not in the list, so hiding these six
    // still leaves a way to open a show, change settings or quit.
    return { QStringLiteral("mnuView"),  QStringLiteral("mnuCue"),  QStringLiteral("mnuWindow"),
             QStringLiteral("mnuAudio"), QStringLiteral("mnuMidi"), QStringLiteral("mnuComms") };
}

QStringList showMenusDisabled()
{
    // mnuCue is in the hidden list too. The two states are separate, so making the menu visible
    // does not enable it.
    return { QStringLiteral("mnuCue") };
}

QStringList showItemsDisabled()
{
    // None of these rows is marked disabled in the menu table, so this list is where that state
    // comes from. mnuPrint is the printer row inside the mnuPrintCue submenu, not the submenu
    // itself.
    return { QStringLiteral("mnuSave"),      QStringLiteral("mnuSaveas"),
             QStringLiteral("mnuCopyAudio"), QStringLiteral("mnuValidate"),
             QStringLiteral("mnuClose"),     QStringLiteral("mnuPrint") };
}

const std::vector<ToolbarButtonEntry> &toolbarTable()
{
    // Rows with an empty key part the buttons into groups. They repeat, so a key identifies a row
    // only when it is not empty. Button keys have to match those in toolbarMenuCommand letter for
    // letter.
    static const std::vector<ToolbarButtonEntry> table = {
        { "", "", 0 },
        { "NEW", "New Show", 1 },
        { "OPEN", "Open a Saved Show", 2 },
        { "SAVE", "Save Current Show", 3 },
        { "", "", 0 },
        { "PRINT", "Print Cue Sheet", 4 },
        { "", "", 0 },
        { "CUELIST", "Show Cuelist", 5 },
        { "MIDI", "Show MIDI Command", 33 },
        { "COMMENTS", "Show Notepad", 7 },
        { "DSOUND", "Show WavPlayer", 9 },
        { "SERIAL", "Show Serial/Network", 45 },
        { "NETWORK", "Show Network Messaging", 10 },
        { "TIMELINE", "Show Timeline", 44 },
        { "MIXER", "Show WavMixer", 20 },
        { "", "", 0 },
        { "SETTINGS", "Configure Settings", 13 },
        { "", "", 0 },
        { "RECORDSEQ", "Record New MIDI Sequence", 29 },
        { "", "", 0 },
        { "PAUSEALL", "Pause all Playing WavPlayers", 27 },
        { "RESUMEALL", "Resume all Paused WavPlayers", 24 },
        { "STOPALL", "Stop all WavPlayers", 28 },
        { "COMFADES", "Complete All Active Fades", 32 },
        { "FADEALL", "Fade and Stop All Players", 41 },
        { "", "", 0 },
        { "DISTRIG", "Disable Incoming Triggers", 52 },
        { "DISMIDIOUT", "Disable MIDI Output", 54 },
        { "DISNETOUT", "Disable Serial/Network Output", 56 },
        { "MUTEOUT", "Mute Audio Output", 58 },
        { "", "", 0 },
        { "STOP", "Stop Current Action", 17 },
        { "NOTESOFF", "All Notes Off", 23 },
        { "TOPSHOW", "Top Of Show", 21 },
        { "GOSELECTED", "Go! Selected Cue", 14 },
        { "GONEXT", "Go! Next Cue", 15 },
        { "", "", 0 },
    };
    return table;
}

QString toolbarMenuCommand(const QString &key)
{
    // Buttons that do the same as a menu row are led to that row's id, so both can share one
    // handler. The names often differ, as with DSOUND and mnuDsplayer, so the id cannot be derived
    // from the key.
    static const QHash<QString, QString> commands = {
        { QStringLiteral("NEW"), QStringLiteral("mnuNew") },
        { QStringLiteral("OPEN"), QStringLiteral("mnuOpen") },
        { QStringLiteral("SAVE"), QStringLiteral("mnuSave") },
        { QStringLiteral("PRINT"), QStringLiteral("mnuPrint") },
        { QStringLiteral("CUELIST"), QStringLiteral("mnuCuelist") },
        { QStringLiteral("MIDI"), QStringLiteral("mnuControl") },
        { QStringLiteral("COMMENTS"), QStringLiteral("mnuComments") },
        { QStringLiteral("DSOUND"), QStringLiteral("mnuDsplayer") },
        { QStringLiteral("SERIAL"), QStringLiteral("mnuSerial") },
        { QStringLiteral("NETWORK"), QStringLiteral("mnuMessaging") },
        { QStringLiteral("TIMELINE"), QStringLiteral("mnuTimeline") },
        { QStringLiteral("MIXER"), QStringLiteral("mnuDSMixer") },
        { QStringLiteral("SETTINGS"), QStringLiteral("mnuSettings") },
        { QStringLiteral("GOSELECTED"), QStringLiteral("mnuGoThisCue") },
        { QStringLiteral("GONEXT"), QStringLiteral("mnuSendcue") },
        { QStringLiteral("STOP"), QStringLiteral("mnuStopCurrent") },
        { QStringLiteral("NOTESOFF"), QStringLiteral("mnuMIDInotesoff") },
    };
    // A key without an entry gives an empty string, not an error. PAUSEALL, MUTEOUT and TOPSHOW
    // are such buttons: the caller has to test for the empty result and deal with them apart from
    // the menu.
    return commands.value(key);
}

QStringList colourThemeWindows()
{
    // These are window names, not menu ids, and findMenuItem knows none of them: the window is
    // "timeline" here, while its menu row is mnuTimeline. Upper and lower case are mixed, so copy
    // a name exactly when comparing with it.
    return { QStringLiteral("dslist"),        QStringLiteral("extTrig"),
             QStringLiteral("clist"),         QStringLiteral("Comments"),
             QStringLiteral("MIDIControl"),   QStringLiteral("sysCommand"),
             QStringLiteral("serial"),        QStringLiteral("MSC"),
             QStringLiteral("clockTrigger"),  QStringLiteral("hotscene"),
             QStringLiteral("network"),       QStringLiteral("timeline"),
             QStringLiteral("telnetResponse") };
}

} // namespace kvx
