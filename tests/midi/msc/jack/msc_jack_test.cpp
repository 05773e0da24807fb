// A fired cue's MSC, MMC and SysEx messages and the transport panel's commands reach
// outside JACK MIDI listeners (jack_midi_dump) on a private dummy JACK server, through
// the program's real MIDI outputs on RtMidi.
#include "midi/msc/msc_fixture.h"

#include "midi/msc/midi_out_msc_output.h"
#include "midi/msc/msc_tables.h"
#include "midi/msc/ui/machine_control_window.h"
#include "midi/ports/midi_out.h"
#include "platform/midi/rtmidi_ports.h"
#include "support/test_support.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QToolButton>

namespace kvx::test {
namespace {

// Runs a program against the private server and waits for it to end.
bool runJackTool(const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.start(args.front(), args.mid(1));
    if (!p.waitForFinished(5000))
        return false;
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The messages a jack_midi_dump listener printed ("   0: f0 7f 7f 06 02 f7", a short
// message followed by its description), as bytes, one per event.
QList<QByteArray> dumpedMessages(const QString &text)
{
    QList<QByteArray> out;
    static const QRegularExpression hexByte(QStringLiteral("^[0-9a-f]{2}$"));
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        QByteArray bytes;
        for (const QString &token : line.mid(colon + 1).split(u' ', Qt::SkipEmptyParts)) {
            if (!hexByte.match(token).hasMatch())
                break;
            bytes.append(char(token.toInt(nullptr, 16)));
        }
        if (!bytes.isEmpty())
            out << bytes;
    }
    return out;
}

class MscJack : public MscFixture
{
public:
    void SetUp() override
    {
        if (!haveProgram("jackd") || !haveProgram("jack_midi_dump"))
            GTEST_SKIP() << "jackd and jack_midi_dump are needed";
        MscFixture::SetUp();
        // A fixed name: JACK reclaims a registry entry only for a server of the same name,
        // so a run that died cannot use up the machine's few server slots.
        m_server = QStringLiteral("kvxmsc_msc_jack");
        qputenv("JACK_DEFAULT_SERVER", m_server.toLocal8Bit());
        qputenv("JACK_NO_START_SERVER", "1");
        ASSERT_TRUE(startServer())
            << "no JACK server: " << m_jackd.readAllStandardError().toStdString();
        for (int i = 0; i < 2; ++i) {
            // Line-buffered, so each message can be read as soon as it is printed.
            m_dump[i].start("stdbuf", { "-oL", "jack_midi_dump", listenerName(i) });
            ASSERT_TRUE(m_dump[i].waitForStarted());
        }
        ASSERT_TRUE(waitFor([this] {
            QString ports;
            runJackTool({ "jack_lsp" }, &ports);
            return ports.contains(listenerName(0)) && ports.contains(listenerName(1));
        }));
    }

    void TearDown() override
    {
        m_out.reset();
        // The server goes first: a server that outlives its listeners' sudden end dies of a
        // broken pipe and leaves its entry in JACK's small registry of servers.
        for (QProcess *p : { &m_jackd, &m_dump[0], &m_dump[1] }) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(10000))
                    p->kill();
                p->waitForFinished(1000);
            }
        }
        qunsetenv("JACK_DEFAULT_SERVER");
        qunsetenv("JACK_NO_START_SERVER");
    }

    // The machine allows only a few JACK servers at once and other test programs start
    // theirs too: a server that gives up at once is started again until one is free. The
    // test is about the bytes, not latency: a long period lets a client of a loaded machine
    // make its cycle.
    bool startServer()
    {
        const QDeadlineTimer deadline(90000);
        while (!deadline.hasExpired()) {
            m_jackd.start(
                "jackd",
                { "--no-realtime", "-n", m_server, "-d", "dummy", "-r", "48000", "-p", "1024" });
            if (!m_jackd.waitForStarted())
                return false;
            const QDeadlineTimer up(5000);
            while (!up.hasExpired() && m_jackd.state() == QProcess::Running) {
                if (runJackTool({ "jack_lsp" }))
                    return true;
                m_jackd.waitForFinished(100);
            }
            if (m_jackd.state() == QProcess::Running)
                return false;
            QThread::msleep(500);
        }
        return false;
    }

    static QString listenerName(int i) { return i == 0 ? "kvxmsc-a" : "kvxmsc-b"; }

    template<typename F> static bool waitFor(F done)
    {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            if (done())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // Opens port A on listener a and port B on listener b.
    void openOutputs()
    {
        m_out = std::make_unique<MidiOut>(&m_factory, &show, &m_midiSettings);
        auto deviceOf = [this](const QString &listener) {
            midi::MidiOutputPort &port = m_out->MIDIPortA();
            for (int i = 0; i < port.deviceCount(); ++i)
                if (port.deviceName(i).value_or(QString()).contains(listener))
                    return i;
            return -1;
        };
        const int a = deviceOf(listenerName(0));
        const int b = deviceOf(listenerName(1));
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        show.midiPortASetting = int16_t(a + 2);
        show.midiPortBSetting = int16_t(b + 2);
        m_out->OpenMIDI();
        ASSERT_TRUE(m_out->portAOpen() && m_out->portBOpen());
        m_adapter = std::make_unique<MidiOutMscOutput>(*m_out);
        control->sender().setOutput(m_adapter.get());
    }

    // Waits until listener i has printed `count` messages; returns what it printed.
    QList<QByteArray> received(int i, int count)
    {
        waitFor([&] {
            m_dump[i].waitForReadyRead(50);
            m_text[i] += QString::fromLocal8Bit(m_dump[i].readAllStandardOutput());
            return dumpedMessages(m_text[i]).size() >= count;
        });
        return dumpedMessages(m_text[i]);
    }

    midi::RtMidiPortFactory m_factory { midi::MidiApi::Jack };
    MidiSettings m_midiSettings;
    std::unique_ptr<MidiOut> m_out;
    std::unique_ptr<MidiOutMscOutput> m_adapter;
    QString m_server;
    QProcess m_jackd;
    QProcess m_dump[2];
    QString m_text[2];
};

TEST_F(MscJack, AFiredCueAndThePanelReachTheListeners)
{
    openOutputs();
    select(1);
    control->setDevice(1);
    control->setFormatRow(1);
    addGo("1.5");
    control->setTab(MscForm::MmcTab);
    control->setMmcCommandRow(msc::kMmcLocateRow);
    control->setTimeText(0, "01");
    control->setPortRow(MscForm::MmcTab, 1);
    control->add();
    addSysex("F0 43 10 4C 00 00 7E 00 F7");
    cues.hooks().cueMsc = [this] {
        return control->cueMsc();
    };
    cues.sendOnly(1);

    const QByteArray go = QByteArray::fromHex("f07f01020101312e35f7");
    const QByteArray locate = QByteArray::fromHex("f07f00064406010100000000f7");
    const QByteArray sysex = QByteArray::fromHex("f043104c00007e00f7");
    EXPECT_EQ(received(0, 2), (QList<QByteArray> { go, sysex })) << m_text[0].toStdString();
    EXPECT_EQ(received(1, 1), QList<QByteArray> { locate }) << m_text[1].toStdString();

    MachineControlWindow panel(m_out.get());
    panel.button("mmcPlay")->click();
    panel.button("mmcStop")->click();
    const QByteArray play = QByteArray::fromHex("f07f7f0602f7");
    const QByteArray stop = QByteArray::fromHex("f07f7f0601f7");
    EXPECT_EQ(received(0, 4).mid(2), (QList<QByteArray> { play, stop }));
    EXPECT_EQ(received(1, 3).mid(1), (QList<QByteArray> { play, stop }));
}

} // namespace
} // namespace kvx::test
