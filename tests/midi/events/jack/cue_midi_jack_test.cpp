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

std::unique_ptr<audio::test::JackServer> startServer()
{
    return audio::test::JackServer::startPatiently(48000, 512, 2, "kvxmev_");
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
    listenOn(true);
    cues.cueadvance();
    EXPECT_EQ(cues.state().currentCueIndex, cueA);
    EXPECT_EQ(hear(2), (QStringList { "90 3C 64", "B1 07 5A" }));

    // The second cue: the Note Off is on port B, which is closed; the desk's program
    // change 300 goes out as bank select 2 and program 44.
    cues.cueadvance();
    EXPECT_EQ(cues.state().currentCueIndex, cueB);
    EXPECT_EQ(hear(3), (QStringList { "C2 05", "BF 00 02", "CF 2C" }));
    EXPECT_EQ(listener->nextLine(300), QString()); // nothing more

    // Port B alone: only the Note Off, with velocity 0.
    listenOn(false);
    cues.sendOnly(cueB);
    EXPECT_EQ(hear(1), QStringList { "80 3C 00" });
    EXPECT_EQ(listener->nextLine(300), QString());
}

} // namespace
} // namespace kvx::test
