// The system lock: which passcodes unlock, incoming triggers off while locked and on after,
// the master's unlock, the main window taking no input meanwhile, and changing the
// passcode. Also the output switches' toolbar pictures the lock relies on.
#include "platform/registry/registry_report.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/settings_path.h"
#include "platform/ui/prompter.h"
#include "shell/output_switches.h"
#include "shell/settings_services.h"
#include "shell/system_lock.h"
#include "shell/ui/lock_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/set_lock_window.h"
#include "app/wiring/settings_dialog_wiring.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

using namespace kvx;

namespace {

class SystemLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedSettings = settings();
        m_savedServices = settingsServices();
        settings().general.lockPasscode = QStringLiteral("Show1");
        settings().network.netmaster = 0;
        wireSettingsAndLock();
        outputSwitches().enableIncomingTriggers();
    }
    void TearDown() override
    {
        settingsServices() = m_savedServices;
        settings() = m_savedSettings;
        if (systemLock().isLocked())
            systemLock().networkExit();
    }

    static void type(QWidget *w, const QString &text)
    {
        QTest::keyClicks(w, text);
        QTest::keyClick(w, Qt::Key_Return);
    }

    RecordingPrompter prompter;

private:
    Settings m_savedSettings;
    SettingsServices m_savedServices;
};

TEST_F(SystemLockTest, WhichPasscodesUnlock)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("master-passcode"));
    const QByteArray previous = qgetenv("KVX_MASTER_PASSCODE_FILE");
    qputenv("KVX_MASTER_PASSCODE_FILE", file.toLocal8Bit());
    const auto hash = masterPasscodeHash(QStringLiteral("Mast3r"));
    ASSERT_TRUE(hash);
    EXPECT_FALSE(hash->contains("Mast3r"));
    EXPECT_FALSE(masterPasscodeHash(QString()));
    struct Case
    {
        const char *stored;
        QByteArray masterFile; // null: no file
        const char *typed;
        bool accepted;
    } cases[] = {
        { "", {}, "", true }, // the default empty passcode: Enter alone unlocks
        { "Show1", {}, "Show1", true },
        { "Show1", {}, "show1", false }, // case counts
        { "Show1", "", "", false }, // an empty master passcode accepts nothing
        { "Show1", *hash + '\n', "Mast3r", true },
        { "Show1", *hash, "mast3r", false },
        { "Show1", *hash, "Show1", true },
        { "Show1", "Mast3r", "Mast3r", false }, // a clear text is not a master passcode
    };
    for (const Case &c : cases) {
        settings().general.lockPasscode = QLatin1String(c.stored);
        QFile::remove(file);
        if (!c.masterFile.isNull()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.masterFile);
        }
        EXPECT_EQ(systemLock().accepts(QLatin1String(c.typed)), c.accepted)
            << c.stored << "/" << c.masterFile.constData() << "/" << c.typed;
    }
    qputenv("KVX_MASTER_PASSCODE_FILE", previous);
}

TEST_F(SystemLockTest, KeyFileThatCannotBeReadLeavesTheLockClosedAndSaysWhyOnce)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("settings.ini"));
    const QString keyFile = registry::secretKeyFilePath(store);
    const QString master = dir.filePath(QStringLiteral("master-passcode"));
    const QByteArray previousStore = qgetenv("KVX_SETTINGS_FILE");
    const QByteArray previousMaster = qgetenv("KVX_MASTER_PASSCODE_FILE");
    qputenv("KVX_SETTINGS_FILE", store.toLocal8Bit());
    qputenv("KVX_MASTER_PASSCODE_FILE", master.toLocal8Bit());
    {
        QFile f(master);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*masterPasscodeHash(QStringLiteral("Mast3r")));
    }
    QStringList reports;
    const auto previousReporter
        = registry::setReporter([&reports](const QString &text) { reports << text; });
    auto storedLock = [&store] {
        registry::RegistryStore s(store);
        s.load();
        const auto *v
            = s.value(registrycontrols::sectionKeyPath(registrycontrols::SettingsSection::General),
                      QStringLiteral("systemLock"));
        return v ? v->text : QString();
    };

    settings() = Settings {};
    registrycontrols::readAllSettings();
    settings().general.lockPasscode = QStringLiteral("Show1");
    ASSERT_TRUE(registrycontrols::saveAllSettings());
    const QString protectedForm = storedLock();
    QFile key(keyFile);
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    const QByteArray keyBytes = key.readAll();
    key.close();

    struct Fault
    {
        const char *what;
        std::function<void()> make;
        const char *reason;
    };
    const Fault faults[] = {
        { "a folder where the key file should be",
          [&] {
              QFile::remove(keyFile);
              QDir().mkpath(keyFile);
          },
          "cannot be read" },
        { "a key file of the wrong size",
          [&] {
              QFile f(keyFile);
              ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
              f.write("short");
          },
          "damaged" },
    };
    for (const Fault &fault : faults) {
        SCOPED_TRACE(fault.what);
        fault.make();
        reports.clear();
        settings() = Settings {};
        registrycontrols::readAllSettings();
        EXPECT_TRUE(settings().general.lockPasscode.isEmpty());
        EXPECT_FALSE(systemLock().accepts(QString())) << "an empty entry must not open the lock";
        EXPECT_FALSE(systemLock().accepts(QStringLiteral("Show1")));
        EXPECT_TRUE(systemLock().accepts(QStringLiteral("Mast3r")));
        // Saving keeps the passcode as stored, and nothing is said twice.
        EXPECT_TRUE(registrycontrols::saveAllSettings());
        EXPECT_EQ(storedLock(), protectedForm);
        ASSERT_EQ(reports.size(), 1) << reports.join(u'|').toStdString();
        EXPECT_TRUE(reports[0].contains(QLatin1String(fault.reason))) << reports[0].toStdString();
        EXPECT_TRUE(reports[0].contains(keyFile)) << reports[0].toStdString();
        EXPECT_TRUE(reports[0].contains(QStringLiteral("master passcode")));
        EXPECT_FALSE(reports[0].contains(QStringLiteral("Show1")));

        // Once the key can be read again the passcode is back.
        QDir(keyFile).removeRecursively();
        QFile::remove(keyFile);
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write(keyBytes);
        key.close();
        settings() = Settings {};
        registrycontrols::readAllSettings();
        EXPECT_EQ(settings().general.lockPasscode, QStringLiteral("Show1"));
        EXPECT_FALSE(systemLock().accepts(QString()));
    }

    // A passcode set anew replaces the sealed one.
    {
        QFile::remove(keyFile);
        QDir().mkpath(keyFile);
        settings() = Settings {};
        registrycontrols::readAllSettings();
        EXPECT_TRUE(systemLock().setPasscode(QStringLiteral("Mast3r"), QString(), QString()));
        EXPECT_TRUE(systemLock().accepts(QString()));
    }
    registry::setReporter(previousReporter);
    qputenv("KVX_SETTINGS_FILE", previousStore);
    qputenv("KVX_MASTER_PASSCODE_FILE", previousMaster);
}

TEST_F(SystemLockTest, WrongCodeRefusesRightCodeUnlocksAndTriggersComeBackOn)
{
    MainWindow &main = KVX();
    main.show();
    int goes = 0;
    main.setClickHandler(QStringLiteral("mnuSendcue"), [&] { ++goes; });
    // Triggers switched off by the operator before the lock are on after it.
    main.toolbarButtonClick(QStringLiteral("DISTRIG"));
    outputSwitches().disableIncomingTriggers();

    // Unlocked, the GO key reaches the main window.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keySequence(&main, QKeySequence(Qt::Key_F12));
    ASSERT_EQ(goes, 1);
    goes = 0;

    main.click(QStringLiteral("mnuLockSystem"));
    QPointer<LockWindow> lock = showSystemLock(); // the one already shown
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->windowTitle(), QStringLiteral("KVX SHOW CONTROL IS LOCKED"));
    EXPECT_EQ(QApplication::activeModalWidget(), lock.data());
    EXPECT_EQ(outputSwitches().triggersDisabled, -1);
    EXPECT_EQ(main.toolbarImageOf(QStringLiteral("DISTRIG")), 51);

    // The main window's GO key and its menus take no input meanwhile.
    int saves = 0;
    main.setClickHandler(QStringLiteral("mnuSave"), [&] { ++saves; });
    QTest::keySequence(&main, QKeySequence(Qt::Key_F12));
    QTest::keySequence(lock, QKeySequence(Qt::Key_F12));
    QTest::keySequence(&main, QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(goes, 0);
    EXPECT_EQ(saves, 0);

    QLineEdit *box = lock->passcodeBox();
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), '*');
    QTest::keyClicks(box, QStringLiteral("123456789"));
    EXPECT_EQ(box->text(), QStringLiteral("12345678")); // stops at eight
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Incorrect Passcode!"));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("System Lock"));
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Critical);
    EXPECT_EQ(box->text(), QStringLiteral("12345678"));
    EXPECT_TRUE(systemLock().isLocked());
    lock->close(); // the close box is refused while locked
    QTest::keyClick(lock, Qt::Key_Escape);
    EXPECT_TRUE(lock->isVisible());

    box->clear();
    type(box, QStringLiteral("Show1"));
    EXPECT_FALSE(systemLock().isLocked());
    EXPECT_EQ(outputSwitches().triggersDisabled, 0);
    EXPECT_EQ(main.toolbarImageOf(QStringLiteral("DISTRIG")), 52);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lock.isNull());
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(SystemLockTest, TheLinkMasterTellsTheSlavesBeforeItsWindowCloses)
{
    settings().network.netmaster = -1;
    std::vector<bool> lockedWhenSent;
    settingsServices().sendUnlock = [&] {
        lockedWhenSent.push_back(showSystemLock()->isVisible());
    };
    LockWindow *lock = showSystemLock();
    type(lock->passcodeBox(), QStringLiteral("Show1"));
    EXPECT_EQ(lockedWhenSent, std::vector<bool> { true });
    EXPECT_FALSE(systemLock().isLocked());
}

TEST_F(SystemLockTest, TheMastersUnlockNeedsNoPasscodeAndShowsNothing)
{
    QPointer<LockWindow> lock = showSystemLock();
    systemLock().networkExit();
    EXPECT_FALSE(lock->isVisible());
    // Locking again before the old window is gone opens a fresh, locking one.
    QPointer<LockWindow> again = showSystemLock();
    EXPECT_NE(again.data(), lock.data());
    EXPECT_TRUE(again->passcodeBox()->text().isEmpty());
    EXPECT_EQ(outputSwitches().triggersDisabled, -1);
    systemLock().networkExit();
    EXPECT_EQ(outputSwitches().triggersDisabled, 0);
    // Without a lock shown it only switches incoming triggers on.
    outputSwitches().disableIncomingTriggers();
    systemLock().networkExit();
    EXPECT_EQ(outputSwitches().triggersDisabled, 0);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(SystemLockTest, SettingThePasscode)
{
    struct Case
    {
        const char *current, *newCode, *confirm, *message, *stored;
    } cases[] = {
        { "wrong", "abc", "abc", "Existing Passcode does not match!", "Show1" },
        { "Show1", "abc", "abd", "New Passcode entries do not match!", "Show1" },
        { "Show1", "", "", "New Passcode Set!", "" },
        { "Show1", "abc", "abc", "New Passcode Set!", "abc" },
    };
    for (const Case &c : cases) {
        settings().general.lockPasscode = QStringLiteral("Show1");
        prompter.messages.clear();
        SetLockWindow w(systemLock());
        w.show();
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(w.box(i)->echoMode(), QLineEdit::Password);
        w.box(1)->setText(QLatin1String(c.current));
        w.box(2)->setText(QLatin1String(c.newCode));
        w.box(3)->setText(QLatin1String(c.confirm));
        w.command1Click();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, QLatin1String(c.message));
        EXPECT_EQ(settings().general.lockPasscode, QLatin1String(c.stored));
        EXPECT_EQ(w.isVisible(), QLatin1String(c.message) != QLatin1String("New Passcode Set!"));
    }
}

TEST_F(SystemLockTest, LockWindowPaintsItsGradient)
{
    QPointer<LockWindow> lock = showSystemLock();
    const QImage shot = lock->grab().toImage();
    // Each row's box also covers the row above, so a row shows the next row's colour.
    const int h = shot.height();
    EXPECT_EQ(shot.pixel(0, 0), LockWindow::rowColour(1, h).rgb());
    EXPECT_EQ(shot.pixel(shot.width() - 1, h / 2), LockWindow::rowColour(h / 2 + 1, h).rgb());
    EXPECT_EQ(shot.pixel(0, h - 1), QColor(200, 220, 255).rgb());
    test::saveScreenshot(*lock, QStringLiteral("system_lock.png"));
    systemLock().networkExit();
}

TEST(LockWindowPaint, GradientRunsFromTopToBottom)
{
    EXPECT_EQ(LockWindow::rowColour(0, 100), QColor(135, 135, 255));
    EXPECT_EQ(LockWindow::rowColour(100, 100), QColor(200, 220, 255));
    EXPECT_EQ(LockWindow::rowColour(10, 100), QColor(142, 144, 255)); // 141.5 and 143.5 to even
}

TEST(OutputSwitches, TogglesShowTheirStateOnTheToolbar)
{
    Settings s;
    OutputSwitches sw(s);
    std::map<QString, std::pair<int, QString>> shown;
    sw.setView({ [&](const QString &k, int image) { shown[k].first = image; },
                 [&](const QString &k, const QString &tip) {
                     shown[k].second = tip;
                 } });
    struct Case
    {
        void (OutputSwitches::*toggle)();
        const char *key;
        int onImage;
        const char *onTip;
        int offImage;
        const char *offTip;
    } cases[] = {
        { &OutputSwitches::disableTriggers, "DISTRIG", 51, "Enable incoming Triggers", 52,
          "Disable incoming Triggers" },
        { &OutputSwitches::disableMidiOut, "DISMIDIOUT", 53, "Enable MIDI Output", 54,
          "Disable MIDI Output" },
        { &OutputSwitches::disableNetOut, "DISNETOUT", 55, "Enable Serial/Network Output", 56,
          "Disable Serial/Network Output" },
        { &OutputSwitches::muteToggle, "MUTEOUT", 57, "Un-Mute Audio Output", 58,
          "Mute Audio Output" },
    };
    for (const Case &c : cases) {
        (sw.*c.toggle)();
        EXPECT_EQ(shown[QLatin1String(c.key)],
                  std::make_pair(c.onImage, QString::fromLatin1(c.onTip)));
        (sw.*c.toggle)();
        EXPECT_EQ(shown[QLatin1String(c.key)],
                  std::make_pair(c.offImage, QString::fromLatin1(c.offTip)));
    }
    EXPECT_EQ(sw.triggersDisabled, 0);
    EXPECT_EQ(s.audio.systemMuted, 0);
    s.audio.systemMuted = -1; // as stored
    sw.showMuteStatus();
    EXPECT_EQ(shown[QStringLiteral("MUTEOUT")].first, 57);
}

} // namespace
