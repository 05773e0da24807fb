// The sequence editor on real JACK MIDI ports (a private dummy server): an outside sender
// (python3-rtmidi) plays into the cue-control input while the editor records, and an outside
// listener on output port A hears the thru echo, the test playback, the stop's all-notes-off
// and an audition. Times are checked only where a late machine cannot break them (a send
// never comes early); the measured figures are printed.
#include "../../ports/jack/midi_peers_fixture.h"
#include "support/jack_xruns.h"

#include "midi/sequences/seq_editor.h"
#include "midi/sequences/seq_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <utility>

namespace kvx::test {
namespace {

using G = SeqEventGrid;

// JACK delivers MIDI once per period (512 frames at 48 kHz): arrival times are known to it.
constexpr double kPeriodMs = 512.0 * 1000.0 / 48000.0;

class SeqEditorJackTest : public MidiPeersFixture
{
public:
    static void SetUpTestSuite() { startPeers("kvxseqed_"); }

    void SetUp() override
    {
        MidiPeersFixture::SetUp();
        if (HasFatalFailure())
            return;
        ms.midiThru = 1;
        editor = std::make_unique<SeqEditor>(playSender);
        SeqEditor::Links l;
        l.send = [this](int s, int d1, int d2, const QString &port) {
            out->MIDISendNow(s, d1, d2, port);
        };
        l.allNotesOff = [this] {
            out->ALLNOTESOFF();
        };
        l.inputTime = [this] {
            return in->getCurrentTime();
        };
        editor->setLinks(std::move(l));
        in->hooks().seqRecording = [this] {
            return editor->recording();
        };
        in->hooks().recIncoming = [this](int s, int d1, int d2, int t) {
            editor->recIncoming(s, d1, d2, t);
        };
        xruns = std::make_unique<JackXrunCounter>(server->name());
    }
    void TearDown() override
    {
        if (editor)
            editor->stopTransport();
        xruns.reset();
        MidiInFixture::TearDown();
    }

    // A step that missed a message while the server reported an xrun (its MIDI, in or out,
    // is dropped) is run again, four times in all, from a quiet listener.
    bool retriedOnXruns(const std::function<bool()> &step)
    {
        return kvx::test::retriedOnXruns(*xruns, 4, step, [this] {
            while (!listener->nextLine(300).isEmpty()) { }
        });
    }
    bool waitUntilStopped()
    {
        return waitUntil(
            [this] {
                editor->tick();
                return !editor->playing();
            },
            5000);
    }

    // The listener's lines until `count` arrived (or the time passed), with their arrival times
    // on this side's monotonic clock.
    struct Heard
    {
        double ms;
        QString bytes;
    };
    std::vector<Heard> hear(std::size_t count, int timeoutMs = 10000)
    {
        std::vector<Heard> heard;
        QElapsedTimer t;
        t.start();
        while (heard.size() < count && t.elapsed() < timeoutMs) {
            QCoreApplication::processEvents();
            editor->tick();
            const QString line = listener->nextLine(1);
            if (!line.isEmpty())
                heard.push_back({ double(SequenceSender::nowNs()) / 1e6, line });
        }
        return heard;
    }

    SequenceSender playSender {
        [this](uint8_t s, uint8_t d1, uint8_t d2, int port, int64_t due) {
            out->sendShortAt(port, s, d1, d2, due);
        },
        [this](int port) { return out->sendAheadNs(port); },
    };
    std::unique_ptr<SeqEditor> editor;
    std::unique_ptr<JackXrunCounter> xruns;
    QTemporaryDir dir;
};

TEST_F(SeqEditorJackTest, RecordingFromTheFirstMessageWithTheThruEcho)
{
    std::vector<Heard> echo;
    bool again = false;
    const bool recorded = retriedOnXruns([this, &echo, &again] {
        if (std::exchange(again, true))
            editor->clearSequence();
        editor->startInput = true;
        editor->startRecInput();
        EXPECT_TRUE(editor->recordArmed());
        for (const char *l : { "wait 5000", "99 24 64", "wait 1250", "C0 04" })
            sender->command(QLatin1String(l));
        const bool both = waitUntil([this] { return editor->grid().rowCount() >= 2; }, 15000);
        editor->stopTransport();
        // The echo on port A went out as each message came in.
        echo = hear(2, both ? 5000 : 300);
        return both && echo.size() == 2;
    });
    ASSERT_TRUE(recorded) << "the recording or its echo did not get both messages";
    ASSERT_EQ(editor->grid().rowCount(), 2);
    const auto &rows = editor->grid().rows();
    EXPECT_EQ(rows[0][G::TimeText], "00:00:00:000");
    EXPECT_EQ(rows[0][G::Chan], "10");
    EXPECT_EQ(rows[0][G::Event], "Note On");
    EXPECT_EQ(rows[1][G::Event], "Program Change");
    EXPECT_EQ(rows[1][G::Data1], "5");
    const int second = rows[1][G::TimeFromZero].toInt();
    // The sender slept 1,250 ms between the two; its messages reach the input a period apart
    // at worst.
    EXPECT_GE(second, 1250 - 2 * kPeriodMs);
    std::printf("recorded second message at %d ms (sent 1250 ms after the first)\n", second);
    EXPECT_EQ(echo[0].bytes, "99 24 64");
    EXPECT_EQ(echo[1].bytes, "C0 04");

    // The saved file, read by the Python reader.
    const QString path = dir.filePath(QStringLiteral("rec.kms"));
    ASSERT_TRUE(editor->saveToFile(QStringLiteral("rec.kms"), path));
    QProcess p;
    p.start(QStringLiteral("python3"),
            { qEnvironmentVariable("KVX_TEST_SOURCE_DIR")
                  + QStringLiteral("/tests/midi/sequences/kms_file.py"),
              QStringLiteral("read"), path });
    ASSERT_TRUE(p.waitForFinished(30000));
    const QJsonArray records
        = QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("records").toArray();
    ASSERT_EQ(records.size(), 23);
    EXPECT_EQ(records.at(21).toObject().value("timeFromZero").toInt(), 0);
    EXPECT_EQ(records.at(21).toObject().value("status").toInt(), 0x99);
    EXPECT_EQ(records.at(22).toObject().value("timeFromZero").toInt(), second);
    EXPECT_EQ(records.at(22).toObject().value("statusData1").toInt(), 4);
}

TEST_F(SeqEditorJackTest, PlaybackFromARowStopAndAudition)
{
    editor->recMIDI();
    for (int i = 0; i < 8; ++i) {
        SeqEvent b;
        b.seconds = int16_t(i / 2);
        b.milliseconds = int16_t(i % 2 * 500);
        b.channel = 1;
        b.kind = 1;
        b.data1 = int16_t(60 + i);
        b.data2 = 100;
        b.status = 0x90;
        editor->addEvent(b);
    }
    // Row 5 at 2,000 ms: it goes out at once, the later rows 500 ms apart; then the natural
    // end sends nothing more.
    std::vector<Heard> heard;
    double start = 0;
    ASSERT_TRUE(retriedOnXruns([&] {
        if (!waitUntilStopped())
            return false;
        editor->select(4);
        start = double(SequenceSender::nowNs()) / 1e6;
        editor->startTest();
        heard = hear(4, 4000);
        return heard.size() == 4;
    })) << "heard "
        << heard.size() << " of the 4 rows";
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(heard[std::size_t(k)].bytes,
                  QStringLiteral("90 %1 64").arg(64 + k, 2, 16).toUpper());
        EXPECT_GE(heard[std::size_t(k)].ms - start, 500.0 * k - kPeriodMs);
        std::printf("row %d heard %.1f ms after the start (due %d)\n", 5 + k,
                    heard[std::size_t(k)].ms - start, 500 * k);
    }
    ASSERT_TRUE(waitUntilStopped());
    EXPECT_TRUE(hear(1, 300).empty());

    // Stop while playing: all notes off, 16 controller 123 messages on the open port.
    int allOff = 0;
    std::size_t more = 0;
    EXPECT_TRUE(retriedOnXruns([&] {
        if (!waitUntilStopped())
            return false;
        editor->select(0);
        editor->startTest();
        editor->stopTransport();
        std::vector<Heard> got = hear(16, 5000);
        allOff = 0;
        for (const Heard &h : got)
            allOff += h.bytes.endsWith(QLatin1String(" 7B 00")) ? 1 : 0;
        if (allOff < 16 && got.size() == 16) // the first row may have gone out before the stop
            for (const Heard &h : hear(1, 2000))
                allOff += h.bytes.endsWith(QLatin1String(" 7B 00")) ? 1 : 0;
        more = hear(1, 300).size();
        return allOff == 16 && more == 0;
    }));
    EXPECT_EQ(allOff, 16);
    EXPECT_EQ(more, 0u);

    // A right-click audition of a program change 5: C0 04, once.
    SeqEvent pc;
    pc.kind = 2;
    pc.channel = 1;
    pc.data1 = 4;
    pc.status = 0xC0;
    editor->addEvent(pc);
    std::vector<Heard> audition;
    more = 0;
    EXPECT_TRUE(retriedOnXruns([&] {
        editor->auditionEvent();
        audition = hear(1, 5000);
        more = hear(1, 300).size();
        return audition.size() == 1 && more == 0;
    }));
    ASSERT_EQ(audition.size(), 1u);
    EXPECT_EQ(audition[0].bytes, "C0 04");
    EXPECT_EQ(more, 0u);
}

} // namespace
} // namespace kvx::test
