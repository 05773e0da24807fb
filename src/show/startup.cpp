/*
 * Fills a ShowData with the values of an empty show, in layers that build on each other.
 * initShowData resets cues, events, sequences and triggers, initProgramData resets names, ports
 * and favourites, and the entry points at the end combine them. Many arrays are cut to one default
 * element at index 0, which serves as a header or placeholder. No state is held here; everything
 * goes into the ShowData passed in. Order matters: initShowData sizes tables from seqPlayerCount,
 * and initAudioTables blanks names that initProgramData fills.
 */
#include "show/startup.h"

namespace kvx::Startup {

namespace {

// Drops the old contents and leaves one default element, so index 0 stays valid and the upper
// bound is 0. A plain clear() would put accesses such as show.cueArray[0] out of range.
template<typename T> void toIndexZeroOnly(std::vector<T> &v)
{
    v.assign(1, T {});
}

HotButton defaultHotButton()
{
    HotButton b;
    b.caption = QStringLiteral("Unassigned");
    b.backColour = 0;
    b.fontSize = 8;
    b.fontName = QStringLiteral("MS Sans Serif");
    return b;
}

} // namespace

QString defaultTemplateNotes()
{
    return QStringLiteral(
        "TOP OF SHOW.\r\n"
        "Drag and drop media into cuelist or click \"+\" (Ctrl+A) to create new cue.\r\n"
        "Click \"Description\" to show/hide all cue details.\r\n"
        "Open additional control modules including MIDI/Serial from menus and add events to "
        "selected cue using the \"+\" button in each module.\r\n"
        "Add more audio using WavPlayer or dropping onto existing cue. Fade by creating new "
        "cue, selecting player to fade in WavPlayer and changing action to \"Fade\", "
        "specifying new level (or click \"Create\" in Mixer if playing).");
}

// Indexes the page names and the button table directly, so both have to be sized for pages 0 to 5
// beforehand; initShowData does that just before the call. Page 0 is left as it is.
void initStaticPages(ShowData &show)
{
    for (int page = 1; page <= 5; ++page)
        show.hotButtonPageNames[std::size_t(page)] = QStringLiteral("New Page");
    const HotButton button = defaultHotButton();
    for (int page = 1; page <= 5; ++page) {
        for (int b = 0; b <= 19; ++b)
            show.hotButtons(page, b) = button;
    }
    show.hotPage = 1;
    show.hotButtonIndex = 0;
}

void initShowData(ShowData &show, bool useDefaultTemplate)
{
    show.showSavedOnce = 0;

    toIndexZeroOnly(show.cueArray);
    // The header cue is a fresh record, so the members not set here have their defaults, and the
    // notes stay blank unless the template text is asked for.
    CueRecord &header = show.cueArray[0];
    header.cueNumber = QStringLiteral("0.00");
    header.description = QStringLiteral("...");
    header.linkTime = 0.0f;
    // Ends the cue chain at the header, which is what makes the list empty.
    header.nextCue = NO_NEXT_CUE;
    header.listRow = 1;
    if (useDefaultTemplate)
        header.notes = defaultTemplateNotes();

    toIndexZeroOnly(show.cueFreeList);
    toIndexZeroOnly(show.mediaEvents);
    show.mediaEvents[0].fileName = QStringLiteral("x");
    toIndexZeroOnly(show.mediaEventFreeList);
    toIndexZeroOnly(show.midiEvents);
    toIndexZeroOnly(show.midiEventFreeList);
    toIndexZeroOnly(show.mscEventArray);
    toIndexZeroOnly(show.mscEventFreeList);

    // The arguments are upper bounds, not counts: pages 0 to 5 by buttons 0 to 20, which makes 6 *
    // 21 = 126 elements.
    show.hotButtons.redim(5, 20);
    show.hotButtonPageNames.assign(6, QString());
    initStaticPages(show);

    // Both sequence tables are sized from seqPlayerCount, which this function reads but does not
    // set. With the start-up value 4, seqPlayers gets 6 elements, indices 0 to 5.
    show.seqAssignments.redim(show.seqPlayerCount, 0);
    show.seqPlayers.assign(std::size_t(show.seqPlayerCount) + 2, SeqPlayer {});
    toIndexZeroOnly(show.sequenceList);
    show.sequenceList[0].slot = -1;
    show.sequenceList[0].next = NO_NEXT_CUE;
    toIndexZeroOnly(show.sequenceMemory);
    show.sequenceMemory[0].name = QStringLiteral("#EMPTY_HEADER#");
    toIndexZeroOnly(show.seqAssignFreeList);

    show.midiCueTriggers.assign(130, MidiCueTrigger {});
    toIndexZeroOnly(show.clockTriggerArray);

    show.timecodeTable.clear();
    show.actDictionary.clear();
    show.actDictionary.append(QStringLiteral("Act 1"));

    toIndexZeroOnly(show.serialEventArray);
    toIndexZeroOnly(show.triggerList1);
    toIndexZeroOnly(show.triggerList2);
    toIndexZeroOnly(show.triggerList3);
    toIndexZeroOnly(show.triggerList4);
    // The result is 0, 1, 1, 1, 1: marker 0 is cleared again after the fill.
    show.triggerListMarkers.assign(5, 1);
    show.triggerListMarkers[0] = 0;
    toIndexZeroOnly(show.commandEventArray);

    // One column, 0, with room for the player numbers up to kShowPlayers.
    show.playerEntries.redim(kShowPlayers, 0);
}

void initMidiChannelNames(ShowData &show)
{
    show.midiChannelNamesA.assign(17, QString());
    show.midiChannelNamesB.assign(17, QString());
    for (int ch = 1; ch <= 16; ++ch) {
        const QString name = QStringLiteral("Channel %1").arg(ch);
        show.midiChannelNamesA[std::size_t(ch)] = name;
        show.midiChannelNamesB[std::size_t(ch)] = name;
        // This table counts from 0 and holds two sets of 16 in a row: channel 1 goes to 0 and 16,
        // channel 16 to 15 and 31. The two vectors above count from 1 and keep slot 0 empty.
        show.midiDeviceNames.name(ch - 1) = name;
        show.midiDeviceNames.name(16 + ch - 1) = name;
    }
    show.midiChannelOptions.assign(16, MidiChannelOption { 0, 0, -1, -1 });
}

void initHotButtonLayout(ShowData &show)
{
    show.hotButtonLayout.buttonHeight = 975;
    show.hotButtonLayout.buttonWidth = 1575;
    show.hotButtonLayout.windowHeight = 5520;
    show.hotButtonLayout.windowWidth = 6360;
}

// Replaces both tables with new records before filling them, so earlier port and connection
// settings are lost and a repeated call gives the same result.
void initDeviceTables(ShowData &show)
{
    show.serialPortTable.assign(4, SerialPortSettings {});
    for (int n = 0; n <= 3; ++n) {
        SerialPortSettings &p = show.serialPortTable[std::size_t(n)];
        p.name = QStringLiteral("Comm %1").arg(n + 1);
        p.baud = 9600;
        p.dataBits = 8;
        p.stopBits = 1;
    }
    show.netConnectionTable.assign(16, NetConnection {});
    for (int n = 0; n <= 15; ++n) {
        NetConnection &c = show.netConnectionTable[std::size_t(n)];
        c.address = QStringLiteral("0.0.0.0");
        // Entries 0 to 7 become Telnet 1 to 8, entries 8 to 15 become UDP 1 to 8; n = 8 gives 8 -
        // 7 = 1.
        if (n <= 7) {
            c.port = 23;
            c.name = QStringLiteral("Telnet %1").arg(n + 1);
        } else {
            c.port = 0;
            c.name = QStringLiteral("UDP %1").arg(n - 7);
        }
    }
}

void initAudioTables(ShowData &show)
{
    toIndexZeroOnly(show.busMap);
    toIndexZeroOnly(show.outputDevices);
    show.defaultRouting.assign(kShowPlayers + 1, DefaultRouting {});
    for (int p = 1; p <= kShowPlayers; ++p)
        show.defaultRouting[std::size_t(p)].patch = 1;
    show.playerNames.assign(kShowPlayers + 1, QString());
}

void initShowAudioData(ShowData &show)
{
    // Group 0 stands alone in the group list: both of its links hold the end mark.
    RoutingGroup none;
    none.groupName = QStringLiteral("<No Group>");
    none.inUse = -1;
    none.nextGroup = GROUP_LIST_END;
    none.prevGroup = GROUP_LIST_END;
    for (int k = 1; k <= 64; ++k)
        none.outputLevels[std::size_t(k)] = -100.0f;
    show.routingGroups.assign(1, none);

    // Grows a table that is too short but leaves a longer one. The loop then sets five members
    // only, so others in an existing record, such as playerName, keep their values.
    if (show.defaultRouting.size() < std::size_t(kShowPlayers + 1))
        show.defaultRouting.resize(kShowPlayers + 1);
    for (int p = 1; p <= kShowPlayers; ++p) {
        DefaultRouting &r = show.defaultRouting[std::size_t(p)];
        r.routingType = 0;
        r.patch = 1;
        r.dynamic = 0;
        r.visibilityGroup = 1;
        r.fixed = 0;
    }
    if (show.playerNames.size() < std::size_t(kShowPlayers + 1))
        show.playerNames.resize(kShowPlayers + 1);
    for (int p = 1; p <= kShowPlayers; ++p)
        show.playerNames[std::size_t(p)] = QStringLiteral("WAV%1").arg(p);

    MediaExportSettings &e = show.mediaExportSettings;
    e.convertFilesOnExport = -1;
    e.exportCustomFolder1.clear();
    e.exportCustomFolder2.clear();
    e.exportCustomFolder3.clear();
    e.exportCustomFolder4.clear();
    e.overwriteOnExport = -1;
    e.saveShowOnExport = -1;
    e.updateCuesOnExport = 0;
    e.exportUseRules = 0;
}

void initProgramData(ShowData &show)
{
    initMidiChannelNames(show);
    initHotButtonLayout(show);
    show.midiPortASetting = 0;
    show.midiPortBSetting = 0;
    show.midiReservedA = 0;
    show.cueListenChannel = 0;
    initDeviceTables(show);
    show.keyZoneNamesA.redim(16, 127);
    show.keyZoneNamesB.redim(16, 127);
    toIndexZeroOnly(show.serialRecentMessages);
    toIndexZeroOnly(show.serialFavourites);
    toIndexZeroOnly(show.midiFavourites);
    toIndexZeroOnly(show.keywordRules);
    initShowAudioData(show);
    show.formatQuestionAsked = 0;
    show.rateQuestionAsked = 0;
    show.mediaLocation.clear();
    show.dropImportOpened = 0;
    show.importHideDialog = 0;
}

void resetShowData(ShowData &show, bool useDefaultTemplate)
{
    initShowData(show, useDefaultTemplate);
}

// None of these calls sets seqPlayerCount, playerSlots or maxPlayers, so the show keeps the counts
// it had.
void resetNewShow(ShowData &show, bool useDefaultTemplate)
{
    initShowData(show, useDefaultTemplate);
    initProgramData(show);
    initDeviceTables(show);
}

void initNewProgramShow(ShowData &show, bool useDefaultTemplate)
{
    // The counts come first because initShowData sizes the sequence tables from seqPlayerCount.
    show.playerSlots = 64;
    show.maxPlayers = 64;
    show.seqPlayerCount = 4;
    show.showStoredValue = 10.0f;
    // Has to run before initProgramData: it assigns empty player names, which would wipe the WAV1,
    // WAV2 and later names set there.
    initAudioTables(show);
    initShowData(show, useDefaultTemplate);
    initProgramData(show);
    // The media copy and export options start switched on; a new show later keeps them as
    // they are, like the window layout.
    show.showMediaSettings.convertFilesOnCopy = -1;
    show.showMediaSettings.updateCuesOnCopy = -1;
    show.mediaExportSettings.convertFilesOnExport = -1;
    show.mediaExportSettings.overwriteOnExport = -1;
    show.mediaExportSettings.saveShowOnExport = -1;
}

} // namespace kvx::Startup
