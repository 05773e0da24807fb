/*
 * Builds the shows the tests start from in memory, and reads saved show files back through a
 * Python script. richShow() starts from newShow(), so the defaults that Startup puts in, among
 * them an entry 0 in the cue and event lists, are present before anything is appended. The first
 * push_back on such a list therefore lands at index 1, and the cue links and slot numbers written
 * here depend on that. checkShowFile() shares no state with the builders: it takes a path and
 * hands back the JSON the script printed.
 */
#include "show_fixture.h"

#include "show/startup.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>

namespace kvx::test {

// The false argument leaves the header cue without template notes. Each call makes a separate show
// that the caller owns, so a test may change it freely.
std::unique_ptr<ShowData> newShow()
{
    auto show = std::make_unique<ShowData>();
    Startup::initNewProgramShow(*show, false);
    return show;
}

namespace {

CueRecord cue(const char *number, const char *description, int16_t prev, int16_t next,
              int16_t column)
{
    // prev and next are indices into cueArray, not cue numbers, so the caller has to know where
    // the record will land. The reserved bytes are non-zero and all different within each field,
    // which makes a lost or shifted byte visible after a save and load.
    CueRecord c;
    c.cueNumber = QString::fromUtf8(number);
    c.description = QString::fromUtf8(description);
    c.prevCue = prev;
    c.nextCue = next;
    c.playerColumn = column;
    c.actName = QStringLiteral("Act 1");
    c.linkTime = 2.5f;
    c.colour = 0x0000FF;
    c.reservedA = { 1, 2, 3, 4, 5, 6, 7, 8 };
    c.reservedC = { 9, 8, 7, 6 };
    return c;
}

PlayerEntry fileEntry(const QString &name)
{
    PlayerEntry e;
    e.fileName = name;
    e.filePath = QStringLiteral("/media/") + name;
    e.sampleRate = 48000;
    // level() and fadeTime() give assignable references, so these lines write into the entry
    // itself.
    e.level() = -6.0f;
    e.levels[64] = -100.0f;
    e.fadeTime() = 1.5f;
    e.loop1Start = 1000;
    e.loop1End = 2000;
    e.endMarker = 480000;
    // Flags in these records are integers, and a set flag is written as -1, as with mapped,
    // visible and valid further down.
    e.inUse = -1;
    // Entries 32 and 0 are both filled, so a loop that misses either end loses data a test can
    // see.
    e.cueEvents[32].label = QStringLiteral("last");
    e.cueEvents[0].position = 96000;
    e.cueEvents[0].eventType = 1;
    e.reserved1 = 0xA5A5A5A5u;
    return e;
}

} // namespace

std::unique_ptr<ShowData> richShow()
{
    auto show = newShow();
    ShowData &s = *show;

    // A new show's header cue ends the chain at once. Pointing it at 1 gives the running order 0,
    // 1, 2, 3, 4, after which NO_NEXT_CUE stops the walk.
    s.cueArray[0].nextCue = 1;
    s.cueArray.push_back(cue("1.00", "Preshow", 0, 2, 1));
    s.cueArray.push_back(cue("2.00", "Stop the rain", 1, 3, 2));
    s.cueArray.push_back(cue("3.00", "Lights only", 2, 4, 0));
    // The text has 6 characters but takes 9 bytes in UTF-8, so code that mixes up the two lengths
    // shows here.
    s.cueArray.push_back(cue("4.00", "Caf\u00e9 \u20ac", 3, NO_NEXT_CUE, 3));
    // A deleted cue keeps its place in cueArray and is marked through nextCue. No other cue links
    // to it, so a walk along the chain never meets it.
    CueRecord deleted = cue("997", "", 0, DELETED_CUE, 4);
    deleted.actName = QStringLiteral("0");
    s.cueArray.push_back(deleted);
    // 5 is the index of the deleted cue: the header is 0 and the four cues take 1 to 4. Adding a
    // cue ahead of it means changing this number too.
    s.cueFreeList.push_back(5);
    // These numbers point at the entries built further down, which get index 1 because entry 0
    // already exists.
    s.cueArray[1].midiEvent = 1;
    s.cueArray[1].mscEvent = 1;
    s.cueArray[1].serialSlot = 1;
    s.cueArray[2].commandSlot = 1;
    s.cueArray[2].sequenceRow = 1;
    s.cueArray[1].notes = QStringLiteral("line one\r\nline two");

    // The arguments are upper bounds, not counts: player 64 and column 4 are both valid. This has
    // to come before the set() calls, since a new show has column 0 only.
    s.playerEntries.redim(64, 4);
    s.playerEntries.set(1, 1, fileEntry(QStringLiteral("rain.wav")));
    s.playerEntries.set(2, 1, fileEntry(QStringLiteral("thunder.wav")));
    s.playerEntries.set(0, 1, fileEntry(QStringLiteral("editor-copy.wav"))); // player 0
    // The action alone sets this entry apart from a default one. The entry for player 5 is the
    // opposite case, equal to a freshly made PlayerEntry.
    PlayerEntry stop;
    stop.action = 1;
    s.playerEntries.set(3, 2, stop); // stored
    s.playerEntries.set(5, 2, PlayerEntry {}); // play, no file
    // Cue 3.00 has column 0, so column 3 belongs to cue 4.00. From here on, cue index and column
    // number differ.
    s.playerEntries.set(64, 3, fileEntry(QStringLiteral("caf\u00e9.wav")));
    s.playerEntries.set(1, 4, fileEntry(QStringLiteral("deleted.wav"))); // not in order

    MidiEvent midi;
    midi.device = 3;
    midi.kind = QStringLiteral("Program Change");
    midi.value1 = 129;
    midi.next = NO_NEXT_CUE;
    midi.port = MIDI_PORT_A;
    midi.comment = QStringLiteral("bank 1");
    s.midiEvents.push_back(midi);

    MscEvent msc;
    msc.command = 1;
    msc.device = 127;
    msc.port = MIDI_PORT_A;
    msc.qNumber = QStringLiteral("12");
    msc.next = NO_NEXT_CUE;
    // These bytes are written by hand, not built from the fields above, so a change to qNumber or
    // device has to be repeated here.
    msc.outputString = QByteArray::fromHex("f07f7f02010131320080f7");
    msc.reserved = 7;
    s.mscEventArray.push_back(msc);

    SerialEventSlot serial;
    // A slot keeps its messages in parallel arrays, where one index across all of them describes
    // one message. Each array must reach index 1 before that element is written.
    serial.port.redim(1);
    serial.data.redim(1);
    serial.asciiFormat.redim(1);
    serial.includeCrLf.redim(1);
    serial.comment.redim(1);
    serial.hexData.redim(1);
    serial.messageType.redim(1);
    serial.port[1] = 4;
    serial.data[1] = QStringLiteral("GO");
    serial.asciiFormat[1] = -1;
    serial.includeCrLf[1] = -1;
    serial.messageType[1] = 1;
    s.serialEventArray.push_back(serial);

    CommandEventSlot command;
    for (auto *a : { &command.int1, &command.int2, &command.int3, &command.int4 })
        a->redim(1);
    command.code.redim(1);
    command.dataString.redim(1);
    command.code[1] = QStringLiteral("SIP");
    command.int1[1] = 12;
    command.int4[1] = 50;
    s.commandEventArray.push_back(command);

    SeqListEntry entry;
    entry.slot = 1;
    entry.tempo = 120;
    entry.lengthMs = 4000;
    entry.filePath = QStringLiteral("/seq/intro.kms");
    entry.name = QStringLiteral("intro.kms");
    entry.next = NO_NEXT_CUE;
    // Links the list's head entry to the new one at index 1. That entry's slot, 1, is in turn the
    // index its SeqSlot gets in sequenceMemory, behind the empty header.
    s.sequenceList[0].next = 1;
    s.sequenceList.push_back(entry);
    SeqSlot slot;
    slot.name = QStringLiteral("intro.kms");
    slot.events.redim(21);
    slot.events[1].comment = QStringLiteral("KMS 1");
    // Event 21 is the last one and its time, 4000, equals the entry's lengthMs. Events 2 to 20
    // keep their defaults.
    slot.events[21].timeFromZero = 4000;
    slot.events[21].status = 0x90;
    slot.events[21].statusData1 = 60;
    slot.events[21].statusData2 = 100;
    s.sequenceMemory.push_back(slot);
    s.seqAssignments.redimPreserve(1);
    s.seqAssignments(1, 1).sequence = 1;
    s.seqAssignments(2, 1).action = 1;

    // Page 1, button 0 is the first usable button: pages count from 1, buttons from 0.
    HotButton &hot = s.hotButtons(1, 0);
    hot.caption = QStringLiteral("Rain");
    hot.cueRef = QStringLiteral("2");
    hot.shortcutKey = QStringLiteral("R");
    hot.backColour = 0x00FF00;
    hot.reserved = -2;

    // Inserted at the front, so the entry a new show already has moves to the end, unlike the
    // lists that grow by push_back. The last field is the time as a fraction of a day: 14.5 / 24 =
    // 0.6042.
    s.clockTriggerArray.insert(s.clockTriggerArray.begin(),
                               ClockTriggerEntry { QStringLiteral("14:30:00"), QStringLiteral("GO"),
                                                   QStringLiteral(".6042") });
    TriggerListEntry trig;
    trig.title = QStringLiteral("[GO]");
    trig.cueIndex = -3;
    s.triggerList2.push_back(trig);

    BusMapping bus;
    bus.busName = QStringLiteral("Out 1");
    bus.outputName = QStringLiteral("Default Output Device");
    bus.leftName = QStringLiteral("Out 1 L");
    bus.rightName = QStringLiteral("Out 1 R");
    bus.deviceNumber = 1;
    bus.mapped = -1;
    s.busMap.push_back(bus);
    s.outputDevices.push_back(OutputDevice { QStringLiteral("NAME"),
                                             QStringLiteral("Default Output Device"),
                                             QStringLiteral("GUID"), 1 });
    s.playerNames[64] = QStringLiteral("Surround");

    s.serialRecentMessages.push_back(QStringLiteral("GO"));
    SerialFavourite fav;
    fav.port = 4;
    fav.data = QStringLiteral("01 02");
    fav.hexData = QByteArray::fromHex("0102");
    s.serialFavourites.push_back(fav);
    s.midiFavourites.push_back(midi);
    KeywordRule rule;
    rule.keyword = QStringLiteral("rain");
    rule.routingType = 2;
    rule.playerFrom = 1;
    rule.playerTo = 8;
    s.keywordRules.push_back(rule);

    s.workspaceLayout.clist.left = 120;
    s.workspaceLayout.clist.visible = -1;
    s.workspaceLayout.reserved35.reserved1 = 77;
    s.workspaceLayout.modalOpen = 0;
    s.dsListViewSettings.splitRatio = 0.7f;
    s.dsListViewSettings.fontSize = 10;
    s.dsListViewSettings.group1 = -1;
    s.showMediaSettings.mediaLocation = QStringLiteral("/shows/media");
    s.showMediaSettings.valid = -1;
    s.mediaExportSettings.exportCustomFolder2 = QStringLiteral("Band");
    // 12.5 is exact as a float and lies halfway, so it tells rounding to even, 12, from rounding
    // half up, 13.
    s.showStoredValue = 12.5f; // rounds to 12
    return show;
}

QJsonObject checkShowFile(const QString &path, QString *error)
{
    // The checker sits beside this file; KVX_TEST_FIXTURES is tests/fixtures.
    const QString script
        = QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py"));
    QProcess p;
    p.start(QStringLiteral("python3"), { script, path });
    // waitForFinished() also returns false when python3 could not be started, so this one test
    // covers a failed start, a run over 60 seconds, a crash and a non-zero exit code.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // error may be null when the caller does not want the text.
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace kvx::test
