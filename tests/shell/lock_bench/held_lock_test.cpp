// "Lock System" in a cue holds the rest of that cue until the unlock, whatever fired the
// cue, and the program goes on hearing its inputs under the lock: cue 1.00 locks and then
// fires trigger list 1, whose entry is cue 3.00. Fired by the GO key, an OSC client, the
// link's master or a MIDI note (the desk is a device of the in-process MIDI bus).
#include "support/program_bench.h"

#include "network/bench/bench_network.h"

#include "app/wiring/media_wiring.h"

#include "midi/ports/ui/midi_monitor_window.h"
#include "network/link/machine_link.h"
#include "network/osc/osc_link.h"
#include "network/osc/osc_message.h"
#include "platform/midi/loopback_midi.h"
#include "shell/system_lock.h"
#include "shell/ui/lock_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUdpSocket>

namespace kvx::test {
namespace {

class HeldLock : public ProgramBench
{
public:
    static void SetUpTestSuite()
    {
        desk = midi::sharedLoopbackBus().addDevice(QStringLiteral("Desk"));
        midi::setMidiPortFactory(&midi::sharedLoopbackBus());
        BenchOptions options;
        options.settings = [](Settings &s) {
            s.midi.cueControlInPort = int16_t(desk + 1);
        };
        ASSERT_TRUE(startProgram(options));
    }

protected:
    void SetUp() override
    {
        ProgramBench::SetUp();
        // A lock or a media check that held up the input which fired it would hold this
        // test up too: it is left after a while, and the test then fails on what came late.
        m_escape.setSingleShot(true);
        QObject::connect(&m_escape, &QTimer::timeout, [this] {
            if (systemLock().isLocked()) {
                m_escaped = true;
                systemLock().networkExit();
            }
            if (QWidget *check = window(QStringLiteral("validatemedia"));
                check && check->isVisible()) {
                m_escaped = true;
                static_cast<QDialog *>(check)->done(QDialog::Rejected);
            }
        });
        m_escape.start(5000);

        ShowData show = waitingShow(QStringLiteral("LKS"));
        show.midiCueTriggers.assign(130, MidiCueTrigger {});
        show.midiCueTriggers[60].noteCue = 1;
        ASSERT_TRUE(openShow(show));
    }
    void TearDown() override
    {
        m_escape.stop();
        EXPECT_FALSE(m_escaped) << "the lock or the check held up the input that fired it";
        if (systemLock().isLocked())
            systemLock().networkExit();
        advance(20);
        ProgramBench::TearDown();
    }

    // Cues 1.00 to 3.00; cue 1.00 runs `waiting`, then fires trigger list 1, whose entry
    // is cue 3.00.
    static ShowData waitingShow(const QString &waiting)
    {
        ShowData show = benchShow(1);
        chainCues(show, 3);
        addCommands(show, 1, { { waiting, 0 }, { QStringLiteral("GTL"), 1 } });
        TriggerListEntry third;
        third.cueIndex = 3;
        third.title = QStringLiteral("Cue 3");
        show.triggerList1 = { TriggerListEntry {}, third };
        return show;
    }

    static LockWindow *lockWindow()
    {
        auto *lock = qobject_cast<LockWindow *>(QApplication::activeModalWidget());
        return lock && lock->isVisible() ? lock : nullptr;
    }
    // The operator types the passcode (a new installation's is empty) and Return.
    static testing::AssertionResult unlockByPasscode()
    {
        LockWindow *lock = lockWindow();
        if (!lock)
            return testing::AssertionFailure() << "no lock window";
        testing::AssertionResult typed = press(lock->passcodeBox(), "Return");
        advance(20);
        return typed;
    }

    // An OSC client on loopback, with the program's OSC input open for it while it lives.
    class OscClient
    {
    public:
        ~OscClient()
        {
            oscLink().disableOscNet();
            settings().network = m_before;
        }
        bool open()
        {
            NetworkSettings &n = settings().network;
            if (!m_socket.bind(QHostAddress(QStringLiteral("127.0.0.1")), freeBenchPort()))
                return false;
            n.oscEnable = -1;
            n.oscListenAddress = QStringLiteral("127.0.0.1");
            n.oscPort = qint32(freeBenchPort());
            n.oscPortResponse = qint32(m_socket.localPort());
            if (!oscLink().enableOscNet())
                return false;
            for (QUdpSocket *s : oscLink().findChildren<QUdpSocket *>())
                if (s->localPort() == quint16(n.oscPort))
                    m_input = s;
            return m_input != nullptr;
        }
        void goCue(float cue)
        {
            m_socket.writeDatagram(osc::encodeFloat(QStringLiteral("/cuelist/goCue"), cue),
                                   QHostAddress(QStringLiteral("127.0.0.1")),
                                   quint16(settings().network.oscPort));
        }
        // The program has read every datagram sent to it.
        bool taken() const { return !m_input->hasPendingDatagrams(); }

    private:
        NetworkSettings m_before = settings().network;
        QUdpSocket m_socket;
        QUdpSocket *m_input = nullptr;
    };

    static inline int desk = 0;
    QTimer m_escape;
    bool m_escaped = false;
};

TEST_F(HeldLock, AGoKeyLocksAndTheListFiresOnlyAfterThePasscode)
{
    ASSERT_TRUE(press(cueListView(), "Space"));
    ASSERT_TRUE(lockWindow()) << "the GO returned only once unlocked";
    advance(500);
    EXPECT_EQ(currentCueNumber(), "1.00");
    ASSERT_TRUE(unlockByPasscode());
    EXPECT_FALSE(systemLock().isLocked());
    EXPECT_EQ(currentCueNumber(), "3.00");
}

// The OSC client's GO locks; a GO it sends under the lock is taken at once and dropped, as
// incoming triggers are off, rather than left waiting to fire after the unlock. The
// operator's wrong passcode meanwhile is a box of the operator's, not a peer's notice.
TEST_F(HeldLock, AnOscGoLocksAndOscIsHeardUnderTheLock)
{
    OscClient client;
    ASSERT_TRUE(client.open());
    // The operator tries a passcode as soon as the lock stands, wherever the program is then.
    bool tried = false;
    QTimer operatorTries;
    QObject::connect(&operatorTries, &QTimer::timeout, [&] {
        LockWindow *lock = lockWindow();
        if (!lock)
            return;
        operatorTries.stop();
        prompter().answer(QStringLiteral("System Lock"), PromptAnswer::Ok);
        tried = press(lock->passcodeBox(), "X, Return") && press(lock->passcodeBox(), "Backspace");
    });
    operatorTries.start(0);
    client.goCue(1.0f);
    EXPECT_TRUE(untilArrived([&] { return tried; }));
    EXPECT_EQ(currentCueNumber(), "1.00");
    EXPECT_EQ(prompter().boxesTitled(QStringLiteral("System Lock")).size(), 1u);
    EXPECT_TRUE(prompter().notices().empty()) << "the operator's box became a notice";
    client.goCue(2.0f);
    EXPECT_TRUE(untilArrived([&] { return client.taken(); }))
        << "the OSC input is stalled under the lock";
    ASSERT_TRUE(unlockByPasscode());
    advance(200);
    EXPECT_EQ(currentCueNumber(), "3.00"); // not 2.00: that GO came under the lock
}

// On a slave, the master's GO locks; the master's "KVX8" is read under the lock, unlocks
// it, and the list fires.
TEST_F(HeldLock, TheMastersGoLocksASlaveAndItsUnlockLetsTheListFire)
{
    BenchMaster master;
    ASSERT_TRUE(master.connect());
    QTcpSocket *slave = master.toSlave();

    slave->write("KVX11Q1.00");
    EXPECT_TRUE(untilArrived([] { return lockWindow() != nullptr; }));
    EXPECT_EQ(currentCueNumber(), "1.00");
    slave->write("KVX8");
    EXPECT_TRUE(untilArrived([] { return currentCueNumber() == "3.00"; }));
    EXPECT_FALSE(m_escaped) << "the master's unlock was read only after the local one";
    EXPECT_FALSE(systemLock().isLocked());
    EXPECT_EQ(lockWindow(), nullptr);
}

// A note fires cue 1.00; under its lock the desk's controller reaches the MIDI monitor at
// once (the monitor, like the mixer's controllers, is not held back by the lock).
TEST_F(HeldLock, AMidiNoteLocksAndTheMidiInputGoesOnUnderTheLock)
{
    ASSERT_TRUE(command(QStringLiteral("mnuMidiMonitor")));
    QTreeWidget *rows = midiMonitor().list();
    const int shown = rows->topLevelItemCount();
    midi::sharedLoopbackBus().inject(desk, QByteArray::fromHex("903C64"));
    EXPECT_TRUE(untilArrived([] { return lockWindow() != nullptr; }));
    EXPECT_EQ(currentCueNumber(), "1.00");
    midi::sharedLoopbackBus().inject(desk, QByteArray::fromHex("B00740"));
    EXPECT_TRUE(untilArrived([&] { return rows->topLevelItemCount() == shown + 2; }))
        << "the MIDI input is stalled under the lock";
    EXPECT_TRUE(systemLock().isLocked());
    ASSERT_TRUE(unlockByPasscode());
    EXPECT_EQ(currentCueNumber(), "3.00");
    midiMonitor().close();
}

// "Validate Show Integrity" in a cue fired over OSC: while the media check asks about a
// missing file, OSC GOes still fire and the operator's file dialog opens; the list fires
// once the check has closed.
TEST_F(HeldLock, AMediaCheckFiredOverOscHoldsTheRestOfItsCueAndNoInput)
{
    ShowData show = waitingShow(QStringLiteral("VSI"));
    const QString gone = tone(QStringLiteral("gone.wav"), 0.5);
    addAudioCue(show, 2, gone);
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(QFile::remove(gone));
    setMediaCheckUnattended(false);
    OscClient client;
    ASSERT_TRUE(client.open());

    client.goCue(1.0f);
    QWidget *check = nullptr;
    EXPECT_TRUE(untilArrived([&] {
        check = window(QStringLiteral("validatemedia"));
        return check && check->isVisible()
            && check->findChild<QPushButton *>(QStringLiteral("Ignore"))->isEnabled();
    }));
    ASSERT_TRUE(check);
    EXPECT_EQ(currentCueNumber(), "1.00");
    client.goCue(2.0f);
    EXPECT_TRUE(untilArrived([] { return currentCueNumber() == "2.00"; }))
        << "the OSC input is stalled by the media check";

    prompter().choosePath(QString(), QString());
    const size_t dialogs = prompter().fileDialogs().size();
    QTest::mouseClick(check->findChild<QPushButton *>(QStringLiteral("Search")), Qt::LeftButton);
    ASSERT_EQ(prompter().fileDialogs().size(), dialogs + 1)
        << "the operator's file dialog was refused";
    EXPECT_EQ(prompter().fileDialogs().back().title, "Find: gone.wav");
    prompter().answer(QStringLiteral("Validating Files"), PromptAnswer::Yes);
    prompter().answer(QStringLiteral("KVX"), PromptAnswer::Ok);
    QTest::mouseClick(check->findChild<QPushButton *>(QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_TRUE(untilArrived([] { return currentCueNumber() == "3.00"; }));
    EXPECT_EQ(showData().workspaceLayout.validatemedia.visible, -1);
    setMediaCheckUnattended(true);
}

} // namespace
} // namespace kvx::test
