// The MSC editor and transport panel as the operator uses them: typed keys, pages, edit
// mode, the panel's buttons on the loopback bus, the menu ticks; pictures of both
// windows for review.
#include "midi/msc/msc_fixture.h"
#include "support/pixel_contrast.h"
#include "support/screenshot.h"

#include "app/wiring/msc_wiring.h"
#include "midi/msc/msc_tables.h"
#include "midi/msc/ui/machine_control_window.h"
#include "midi/msc/ui/msc_window.h"
#include "midi/ports/midi_out.h"
#include "platform/midi/loopback_midi.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace kvx::test {
namespace {

class MscWindowTest : public MscFixture
{
public:
    void SetUp() override
    {
        MscFixture::SetUp();
        window = std::make_unique<MscWindow>(*control);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    QLineEdit *field(const char *name) { return window->field(QLatin1String(name)); }
    QComboBox *combo(const char *name) { return window->combo(QLatin1String(name)); }
    std::unique_ptr<MscWindow> window;
};

TEST_F(MscWindowTest, TypedKeysAreFilteredPerField)
{
    combo("comcombo")->setCurrentIndex(msc::TimedGo);
    QLineEdit *hours = field("hours");
    EXPECT_TRUE(hours->isEnabled());
    hours->setFocus();
    hours->selectAll();
    QTest::keyClicks(hours, "2x5");
    EXPECT_EQ(hours->text(), "23");
    QLineEdit *mins = field("mins");
    mins->setFocus();
    mins->selectAll();
    QTest::keyClicks(mins, "7");
    field("qnum")->setFocus(); // leaving the field writes two digits
    EXPECT_EQ(mins->text(), "07");
    QTest::keyClicks(field("qnum"), "1");
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u00e9"));
    QApplication::sendEvent(field("qnum"), &accented);
    QTest::keyClicks(field("qnum"), ".5");
    EXPECT_EQ(field("qnum")->text(), "1.5");
    EXPECT_EQ(window->findChild<QLineEdit *>("outputstring")->text(),
              "F0 7F 00 02 00 04 17 07 00 00 00 31 2E 35 F7");

    combo("comcombo")->setCurrentIndex(msc::Reserved);
    QLineEdit *hex = field("hexstring");
    hex->setFocus();
    QTest::keyClicks(hex, " f0g  7");
    EXPECT_EQ(hex->text(), " F0 7");
    EXPECT_EQ(control->form().output, "F0 7F 00 02 00 00 F0 07 F7");
}

TEST_F(MscWindowTest, PagesListAndEditModeFollowTheOperator)
{
    select(1);
    addGo("1");
    addMmc(msc::kMmcLocateRow);
    window->tabs()->setCurrentIndex(MscForm::SysexTab);
    EXPECT_EQ(control->form().tab, MscForm::SysexTab);
    EXPECT_FALSE(field("hours")->isEnabled());
    EXPECT_EQ(field("hours")->text(), "hh");
    QTest::keyClicks(field("sysexdata"), "f07e");
    window->button("add")->click();
    ASSERT_EQ(window->eventList()->topLevelItemCount(), 3);
    EXPECT_EQ(window->eventList()->topLevelItem(2)->text(0), "SYSEX (2 bytes)");
    EXPECT_EQ(window->eventList()->topLevelItem(2)->text(1), "3");

    // A click on the MMC row opens its page.
    QTreeWidget *list = window->eventList();
    const QRect mmcRow = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, mmcRow.center());
    EXPECT_EQ(window->tabs()->currentIndex(), MscForm::MmcTab);
    EXPECT_EQ(combo("actionCombo")->currentIndex(), msc::kMmcLocateRow);

    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, mmcRow.center());
    ASSERT_TRUE(control->editMode());
    EXPECT_TRUE(window->button("apply")->isEnabled());
    EXPECT_FALSE(window->button("add")->isEnabled());
    EXPECT_FALSE(list->isEnabled());
    field("secs")->setFocus();
    field("secs")->selectAll();
    QTest::keyClicks(field("secs"), "30");
    saveScreenshot(*window, "msc_editor_edit_mode.png");
    QTest::keyClick(field("secs"), Qt::Key_Return);
    EXPECT_FALSE(control->editMode());
    EXPECT_EQ(event(2).secs, "30");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "MMC Locate 00:00:30:00:00 [Device 00]");
    EXPECT_TRUE(list->isEnabled());

    window->tabs()->setCurrentIndex(MscForm::MscTab);
    combo("comcombo")->setCurrentIndex(msc::Go);
    combo("catcombo")->setCurrentIndex(1);
    combo("devcombo")->setCurrentIndex(1);
    field("qnum")->selectAll();
    QTest::keyClicks(field("qnum"), "12");
    QTest::keyClicks(field("qlist"), "3");
    saveScreenshot(*window, "msc_editor.png");
}

// In the dark theme the entry fields take the theme's colours, not white, and their text
// reads on them, whether the field is on or off; the light theme keeps the white fields.
TEST_F(MscWindowTest, FieldsFollowTheDarkThemeAndStayReadable)
{
    combo("comcombo")->setCurrentIndex(msc::Reserved); // the Hex String field on
    QLineEdit *hex = field("hexstring");
    ASSERT_TRUE(hex->isEnabled());
    QTest::keyClicks(hex, "F0 7F");
    const auto look = [](QWidget *w) {
        const QImage picture = w->grab().toImage();
        return std::pair(faceColourIn(picture, picture.rect()),
                         textContrastIn(picture, picture.rect().adjusted(2, 2, -2, -2)));
    };
    settings().appearance.darkTheme = -1;
    window->updateColourTheme();
    for (QLineEdit *f : { hex, field("qnum") }) { // on, and off with the Reserved command
        const auto [face, contrast] = look(f);
        EXPECT_LT(relativeLuminance(face), 0.2) << f->objectName().toStdString();
        if (!f->text().isEmpty())
            EXPECT_GE(contrast, kReadableContrast) << f->objectName().toStdString();
    }
    EXPECT_FALSE(field("qnum")->isEnabled());
    saveScreenshot(*window, QStringLiteral("msc_editor_dark.png"));

    settings().appearance.darkTheme = 0;
    window->updateColourTheme();
    EXPECT_EQ(look(hex).first, QColor(Qt::white));
}

TEST(MachineControlPanel, ButtonsSendTransportCommandsToOpenPorts)
{
    midi::LoopbackMidiBus bus;
    bus.addDevice("recorder A");
    bus.addDevice("recorder B");
    ShowData show;
    MidiSettings midiSettings;
    MidiOut out(&bus, &show, &midiSettings);
    show.midiPortASetting = 0; // none: only port B is open
    show.midiPortBSetting = 3; // device 1
    out.OpenMIDI();

    MachineControlWindow panel(&out);
    bool closed = false;
    panel.setClosedHandler([&] { closed = true; });
    panel.show();
    EXPECT_EQ(showData().workspaceLayout.machineControl.loaded, -1);
    const std::pair<const char *, int> buttons[]
        = { { "mmcStop", 1 }, { "mmcPlay", 2 }, { "mmcFwd", 4 }, { "mmcRwd", 5 }, { "mmcRec", 6 } };
    for (const auto &[name, command] : buttons)
        QTest::mouseClick(panel.button(QLatin1String(name)), Qt::LeftButton);
    QList<QByteArray> expected;
    for (const auto &[name, command] : buttons)
        expected << QByteArray::fromHex("f07f7f06") + char(command) + char(0xF7);
    EXPECT_EQ(bus.sent(1), expected);
    EXPECT_TRUE(bus.sent(0).isEmpty());
    saveScreenshot(panel, "machine_control.png");

    out.setMidiOutputDisabled(true);
    panel.button("mmcPlay")->click();
    EXPECT_EQ(bus.sent(1).size(), 5);

    panel.close();
    EXPECT_TRUE(closed);
    EXPECT_EQ(showData().workspaceLayout.machineControl.loaded, 0);
    EXPECT_EQ(showData().workspaceLayout.machineControl.visible, 0);
}

TEST(MscMenus, MenuTicksFollowTheWindows)
{
    StartupServices services;
    wireMscModule(services);
    ASSERT_TRUE(services.loadServiceWindow(QStringLiteral("MSC")));
    EXPECT_TRUE(clist().hooks().cueMsc);
    EXPECT_EQ(showData().workspaceLayout.MSC.loaded, -1);
    EXPECT_FALSE(mscWindow().isVisible());

    KVX().click(QStringLiteral("mnuShowControl"));
    EXPECT_TRUE(mscWindow().isVisible());
    EXPECT_TRUE(KVX().isTicked(QStringLiteral("mnuShowControl")));
    mscWindow().close();
    EXPECT_FALSE(mscWindow().isVisible());
    EXPECT_FALSE(KVX().isTicked(QStringLiteral("mnuShowControl")));
    EXPECT_EQ(showData().workspaceLayout.MSC.visible, 0);

    for (int round = 0; round < 2; ++round) {
        KVX().click(QStringLiteral("mnuMachineControl"));
        ASSERT_TRUE(machineControlWindow());
        EXPECT_TRUE(KVX().isTicked(QStringLiteral("mnuMachineControl")));
        EXPECT_EQ(showData().workspaceLayout.machineControl.visible, -1);
        machineControlWindow()->close();
        EXPECT_FALSE(KVX().isTicked(QStringLiteral("mnuMachineControl")));
    }
}

} // namespace
} // namespace kvx::test
