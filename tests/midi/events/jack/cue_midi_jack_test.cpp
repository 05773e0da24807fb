// GO on a show from the independent show generator sends the cues' MIDI events through
// real JACK MIDI ports on a private dummy server, and an outside listener hears exactly
// the expected bytes, in chain order, on the port each event names.
#include "../../../platform/audio/jack/jack_server.h"
#include "../../ports/jack/midi_peer.h"

#include "cuelist/cue_list.h"
#include "midi/events/midi_control.h"
#include "midi/ports/midi_out.h"
#include "platform/midi/rtmidi_ports.h"
#include "platform/ui/prompter.h"
#include "shell/operations_log.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "support/jack_xruns.h"
#include "support/run_program.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace kvx::test {
namespace {

// A long period: the test is about bytes and their order, not latency, and a client of a
// loaded machine (or under a sanitizer) then still makes its cycle.
std::unique_ptr<audio::test::JackServer> startServer()
{
    return audio::test::JackServer::startPatiently(48000, 2048, 2, "kvxmev_");
}

class CueMidiJackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("midi.kvx3"));
        QByteArray generated;
        ASSERT_TRUE(
            runProgram(QStringLiteral("python3"),
                       { qEnvironmentVariable("KVX_TEST_SOURCE_DIR")
                             + QStringLiteral("/tests/midi/events/jack/midi_show_generate.py"),
                         path },
                       &generated));
        const QJsonArray order = QJsonDocument::fromJson(generated)
                                     .object()
                                     .value(QStringLiteral("runningOrder"))
                                     .toArray();
        ASSERT_GE(order.size(), 2);
        cueA = order.at(0).toInt();
        cueB = order.at(1).toInt();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(ShowFileReader(show).readShow(file.readAll()), ShowFileReader::Result::Loaded);
        // The generator fills links with noise; GO here walks the plain running order.
        for (CueRecord &c : show.cueArray) {
            c.linkCue = 0;
            c.linkTime = 0;
            c.jumpOverGo = 0;
            c.commandSlot = 0;
        }

        server = startServer();
        ASSERT_TRUE(server) << "jackd did not come up";
        qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(server->name()));
        listener = std::make_unique<MidiPeer>("listen", server->name());
        ASSERT_TRUE(listener->ready()) << "python3-rtmidi listener did not start";
        jack = std::make_unique<midi::RtMidiPortFactory>(midi::MidiApi::Jack);
        out = std::make_unique<MidiOut>(jack.get(), &show, &config.midi);
        listenerDevice = -1;
        auto probe = jack->createOutput(QStringLiteral("probe"));
        for (int i = 0; i < probe->deviceCount(); ++i)
            if (probe->deviceName(i).value_or(QString()).contains(QStringLiteral("peerlisten:in")))
                listenerDevice = i;
        ASSERT_GE(listenerDevice, 0) << "peerlisten:in not listed";

        config.midi.mixerPC = 16;
        config.midi.mixerPort = MIDI_PORT_A;
        config.midi.sendCC = -1;
        config.midi.useMixerConversion = 0;
        control = std::make_unique<MidiControl>(show, cues, &config);
        control->sender().setOutput(out.get());
        cues.setCueArray(&show.cueArray);
        cues.setOperationsLog(&log);
        cues.hooks().cueMidi = [this] {
            return control->CueMIDI();
        };
        cues.hooks().updateMidi = [this] {
            control->UpdateMIDI();
            return true;
        };
        cues.resetForNewShow();
    }

    // Port A to the listener, port B to nothing, or the other way round.
    void listenOn(bool portA)
    {
        show.midiPortASetting = int16_t(portA ? listenerDevice + 2 : 0);
        show.midiPortBSetting = int16_t(portA ? 0 : listenerDevice + 2);
        out->OpenMIDI();
        ASSERT_EQ(out->portAOpen(), portA);
        ASSERT_EQ(out->portBOpen(), !portA);
    }
    QStringList hear(int count)
    {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << listener->nextLine(3000);
        return lines;
    }

    RecordingPrompter prompter;
    QTemporaryDir dir;
    ShowData show;
    Settings config;
    OperationsLog log;
    CueList cues;
    int cueA = 0;
    int cueB = 0;
    int listenerDevice = -1;
    // Torn down in reverse: ports, listener, then the server (also when a step failed).
    std::unique_ptr<audio::test::JackServer> server;
    std::unique_ptr<MidiPeer> listener;
    std::unique_ptr<midi::RtMidiPortFactory> jack;
    std::unique_ptr<MidiOut> out;
    std::unique_ptr<MidiControl> control;
};

TEST_F(CueMidiJackTest, GoSendsEachCuesEventsInOrderOnTheirPorts)
{
    const QStringList firstCue { "90 3C 64", "B1 07 5A" };
    // The second cue: the Note Off is on port B, which is closed; the desk's program
    // change 300 goes out as bank select 2 and program 44.
    const QStringList secondCue { "C2 05", "BF 00 02", "CF 2C" };
    // Port B alone: only the Note Off, with velocity 0.
    const QStringList portBOnly { "80 3C 00" };

    // What one run of the case heard. A run that heard otherwise while the server reported
    // an xrun (a late client's MIDI is dropped) runs again, at most three times in all.
    struct Run
    {
        int afterFirst = 0, afterSecond = 0;
        QStringList first, second, portB;
        QString moreAfterSecond, moreAfterPortB;
    } run;
    JackXrunCounter xruns(server->name());
    retriedOnXruns(
        xruns, 3,
        [&] {
            cues.resetForNewShow();
            listenOn(true);
            cues.cueadvance();
            run.afterFirst = cues.state().currentCueIndex;
            run.first = hear(2);
            cues.cueadvance();
            run.afterSecond = cues.state().currentCueIndex;
            run.second = hear(3);
            run.moreAfterSecond = listener->nextLine(300); // nothing more
            listenOn(false);
            cues.sendOnly(cueB);
            run.portB = hear(1);
            run.moreAfterPortB = listener->nextLine(300);
            return run.first == firstCue && run.second == secondCue && run.portB == portBOnly
                && run.moreAfterSecond.isEmpty() && run.moreAfterPortB.isEmpty();
        },
        [this] {
            while (!listener->nextLine(300).isEmpty()) { }
        });
    EXPECT_EQ(run.afterFirst, cueA);
    EXPECT_EQ(run.first, firstCue);
    EXPECT_EQ(run.afterSecond, cueB);
    EXPECT_EQ(run.second, secondCue);
    EXPECT_EQ(run.moreAfterSecond, QString());
    EXPECT_EQ(run.portB, portBOnly);
    EXPECT_EQ(run.moreAfterPortB, QString());
}

} // namespace
} // namespace kvx::test
