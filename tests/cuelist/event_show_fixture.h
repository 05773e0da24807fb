#pragma once
// A show whose cues carry every kind of event row, over the cue-list fixture: the expanded
// view on, the row writer installed, the real MSC, MMC, note and command tables.
#include "cue_list_fixture.h"
#include "cuelist/cue_list_expanded.h"
#include "cuelist/cue_list_model.h"
#include "midi/msc/msc_tables.h"
#include "midi/ports/midi_definitions.h"
#include "show/show_data.h"
#include "triggers/system_command_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvx::test {

class EventShowFixture : public CueListFixture
{
public:
    void SetUp() override
    {
        CueListFixture::SetUp();
        settings().general.expandedView = 1;
        engineRunning = true;
        list.hooks().audioEngineRunning = [this] {
            return engineRunning;
        };
        rows.setShowData(&show);
        CueEventSources s;
        s.show = &show;
        s.routingText = [this](int player, int column) {
            return audioRoutingText(show, column, player);
        };
        s.commandName = [this](int slot, int event) {
            return syscommand::codeToName(show.commandEventArray, slot, event);
        };
        for (int n = 0; n < 128; ++n)
            s.noteNames << MIDIDefinitions::noteName(n);
        s.mscCommandNames = msc::mscCommandNames();
        s.mmcCommandNames = msc::mmcCommandNames();
        expanded.setSources(s);
    }

    // Cues 1..count, none with events (the plain fixture gives each a MIDI event).
    void plainShow(int count)
    {
        makeShow(count);
        for (CueRecord &c : cues)
            c.midiEvent = 0;
        show = ShowData {};
        show.showFileHeader.playerCount = 8;
        show.playerEntries.redim(8, 0);
        show.midiEvents.resize(1);
        show.mscEventArray.resize(1);
        show.mediaEvents.resize(1);
        show.serialEventArray.resize(1);
        show.commandEventArray.resize(1);
        show.seqAssignments.redim(4, 0);
        show.sequenceList.resize(1);
        show.busMap.resize(3);
        show.busMap[1].busName = QStringLiteral("FOH");
        show.busMap[2].busName = QStringLiteral("Monitors");
        show.midiChannelNamesA.assign(17, QString());
        show.midiChannelNamesB.assign(17, QString());
        show.midiChannelOptions.resize(16);
        for (int ch = 1; ch <= 16; ++ch) {
            show.midiChannelNamesA[size_t(ch)] = QStringLiteral("Desk%1").arg(ch);
            show.midiChannelNamesB[size_t(ch)] = QStringLiteral("Synth%1").arg(ch);
        }
        for (int i = 0; i < 4; ++i)
            show.serialPortTable.push_back({});
        for (int i = 0; i < 4; ++i)
            show.serialPortTable[size_t(i)].name = QStringLiteral("Comm %1").arg(i + 1);
        show.netConnectionTable.resize(16);
        for (int i = 0; i < 8; ++i) {
            show.netConnectionTable[size_t(i)].name = QStringLiteral("Telnet %1").arg(i + 1);
            show.netConnectionTable[size_t(i + 8)].name = QStringLiteral("UDP %1").arg(i + 1);
        }
        show.playerNames.assign(65, QString());
        for (int p = 1; p <= 64; ++p)
            show.playerNames[size_t(p)] = QStringLiteral("WAV%1").arg(p);
    }

    PlayerEntry &player(int cue, int p)
    {
        CueRecord &c = cues[size_t(cue)];
        if (c.playerColumn == 0) {
            c.playerColumn = int16_t(show.playerEntries.columnUpperBound() + 1);
            show.playerEntries.redimPreserveColumns(c.playerColumn);
        }
        return show.playerEntries.entry(p, c.playerColumn);
    }

    PlayerEntry &play(int cue, int p, const char *file, float level = 0)
    {
        PlayerEntry &e = player(cue, p);
        e.fileName = QLatin1String(file);
        e.patch = 1;
        e.level() = level;
        return e;
    }

    MidiEvent &midi(int cue, const char *kind, int value1, int value2 = 0)
    {
        show.midiEvents.push_back({});
        const int index = int(show.midiEvents.size()) - 1;
        MidiEvent &e = show.midiEvents.back();
        e.kind = QLatin1String(kind);
        e.value1 = int16_t(value1);
        e.value2 = int16_t(value2);
        e.port = MIDI_PORT_A;
        e.next = 999;
        chain(cues[size_t(cue)].midiEvent, show.midiEvents, index);
        return show.midiEvents[size_t(index)];
    }

    MscEvent &mscEvent(int cue, int type, int command, int device)
    {
        show.mscEventArray.push_back({});
        const int index = int(show.mscEventArray.size()) - 1;
        MscEvent &e = show.mscEventArray.back();
        e.eventType = int16_t(type);
        e.command = int16_t(command);
        e.device = int16_t(device);
        e.next = 999;
        chain(cues[size_t(cue)].mscEvent, show.mscEventArray, index);
        return show.mscEventArray[size_t(index)];
    }

    void serialEvent(int cue, int port, const char *data)
    {
        CueRecord &c = cues[size_t(cue)];
        if (c.serialSlot == 0) {
            show.serialEventArray.push_back({});
            c.serialSlot = int16_t(show.serialEventArray.size() - 1);
        }
        SerialEventSlot &s = show.serialEventArray[size_t(c.serialSlot)];
        const int k = std::max(s.data.upperBound(), 0) + 1;
        s.data.redimPreserve(k);
        s.port.redimPreserve(k);
        s.data[k] = QLatin1String(data);
        s.port[k] = int16_t(port);
    }

    void command(int cue, const char *code, int int1 = 0)
    {
        CueRecord &c = cues[size_t(cue)];
        if (c.commandSlot == 0) {
            show.commandEventArray.push_back({});
            c.commandSlot = int16_t(show.commandEventArray.size() - 1);
        }
        CommandEventSlot &s = show.commandEventArray[size_t(c.commandSlot)];
        const int k = std::max(s.code.upperBound(), 0) + 1;
        for (auto *a : { &s.int1, &s.int2, &s.int3, &s.int4 })
            a->redimPreserve(k);
        s.code.redimPreserve(k);
        s.dataString.redimPreserve(k);
        s.code[k] = QLatin1String(code);
        s.int1[k] = int16_t(int1);
    }

    void sequence(int cue, int p, int action, const char *name = nullptr)
    {
        CueRecord &c = cues[size_t(cue)];
        if (c.sequenceRow == 0) {
            c.sequenceRow = int16_t(show.seqAssignments.upperBound2() + 1);
            show.seqAssignments.redimPreserve(c.sequenceRow);
        }
        SeqAssignment &a = show.seqAssignments(p, c.sequenceRow);
        a.action = int16_t(action);
        if (name) {
            show.sequenceList.push_back({});
            show.sequenceList.back().name = QLatin1String(name);
            a.sequence = int16_t(show.sequenceList.size() - 1);
        }
    }

    void mediaFile(int cue, const char *file)
    {
        show.mediaEvents.push_back({});
        show.mediaEvents.back().fileName = QLatin1String(file);
        cues[size_t(cue)].mediaPlayerEvent = int16_t(show.mediaEvents.size() - 1);
    }

    // Thirteen cues; the events sit where the keys of the examples ask (cue 12).
    void everyKindShow()
    {
        plainShow(13);
        CueRecord &c1 = cues[1];
        c1.triggerType = 3;
        c1.triggerHours = 1;
        c1.triggerMinutes = 2;
        c1.triggerSeconds = 3;
        c1.triggerFrames = 4;
        play(1, 3, "intro.wav", -6);
        PlayerEntry &fade = player(1, 7);
        fade.action = 2;
        fade.fadeTime() = 2.5f;
        fade.level() = -100;
        player(1, 2).action = 1;
        player(1, 2).autoFollow = -1;
        PlayerEntry &duck = player(1, 4);
        duck.action = 10;
        duck.fadeTime() = 5;
        play(1, 5, "off.wav", -3.25f).disabled = -1;

        midi(2, "Note On", 60, 100);
        show.midiChannelOptions[0].notesA = -1;
        midi(2, "Program Change", 5);
        midi(2, "Control Change", 7, 100).device = 1;
        midi(2, "Channel Pressure", 20).port = MIDI_PORT_B;
        midi(2, "Pitch Bend", 0, 64);
        midi(2, "Key Pressure", 61, 30);
        midi(2, "Note Off", 62).comment = QStringLiteral("House lights");

        mscEvent(3, 0, 1, 1).qNumber = QStringLiteral("12");
        mscEvent(3, 0, 1, 1);
        MscEvent &locate = mscEvent(3, 1, 11, 0x7F);
        locate.hours = QStringLiteral("01");
        locate.mins = QStringLiteral("00");
        locate.secs = QStringLiteral("00");
        locate.frames = QStringLiteral("00");
        mscEvent(3, 1, 0, 0x7F);
        mscEvent(3, 2, 0, 0).outputString = QByteArray::fromHex("F07F7F0601F7");

        sequence(4, 1, 1);
        sequence(4, 2, 2, "Intro");
        sequence(4, 3, 0);

        serialEvent(5, 5, "GO");
        serialEvent(5, 0, "GO");
        command(5, "GHP", 3);

        mediaFile(6, "clip.mpg");
        cues[6].jumpOverGo = -1;
        play(6, 1, "under.wav");
        midi(6, "Note On", 10);

        cues[12].triggerType = 1;
        cues[12].triggerNote = 60;
        play(12, 1, "bed.wav").routingType = 1;
        midi(12, "Note On", 64);
        midi(12, "Note On", 65);
    }

    static QString goldenPath(const char *name)
    {
        return QFileInfo(QStringLiteral(__FILE__))
            .dir()
            .filePath(QStringLiteral("golden/") + QLatin1String(name));
    }
    // The golden file's text; a missing file is written from `actual` for review (the
    // test then fails).
    static QByteArray golden(const char *name, const QByteArray &actual)
    {
        const QString path = goldenPath(name);
        if (!QFileInfo::exists(path)) {
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(actual);
            ADD_FAILURE() << "golden file written: " << path.toStdString();
        }
        return readFile(path);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ShowData show;
    CueListModel rows { list };
    CueListExpanded expanded { list, rows };
    bool engineRunning = true;

private:
    template<typename T> static void chain(int16_t &first, std::vector<T> &array, int index)
    {
        if (first == 0) {
            first = int16_t(index);
            return;
        }
        int i = first;
        while (array[size_t(i)].next != 999)
            i = array[size_t(i)].next;
        array[size_t(i)].next = int16_t(index);
    }
};

} // namespace kvx::test
