// The clock display keeping its proportions as the operator resizes it, and the settings
// dialog's game-port page driven by a scripted joystick through the program's wiring:
// indicators light while the dialog is shown, calibration reads the joystick. Screenshots
// of both for review.
#include "platform/ui/prompter.h"
#include "shell/settings_services.h"
#include "shell/startup_services.h"
#include "shell/ui/settings_dialog.h"
#include "show/settings/settings.h"
#include "support/screenshot.h"
#include "triggers/joystick_control.h"
#include "triggers/timecode_services.h"
#include "triggers/ui/clock_windows.h"
#include "app/wiring/triggers_wiring.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>

#include <cmath>

namespace kvx {
namespace {

// Lets the resizes the window asks of itself run to their end.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

TEST(ClockWindowResize, TheWindowKeepsItsProportionsAndTheDigitsFollowItsHeight)
{
    ClockWindow w;
    w.setTimeOfDay([] { return QTime(18, 0, 5); });
    w.showClock();
    w.show();
    settle();
    const double twipsPerPixel = 1440.0 / w.logicalDpiY();
    const auto px = [&](int twips) {
        return int(std::nearbyint(twips / twipsPerPixel));
    };
    const auto tw = [&](int pixels) {
        return int(std::nearbyint(pixels * twipsPerPixel));
    };
    const QLabel *display = w.findChild<QLabel *>(QStringLiteral("timeDisplay"));
    // The digits take the size the height gives them unless the width cannot hold it;
    // then they fill the width.
    const auto digitsFollow = [display](double rulePoints) {
        const double points = display->font().pointSizeF();
        const double advance = QFontMetricsF(display->font()).horizontalAdvance(display->text());
        EXPECT_LE(points, rulePoints + 0.01);
        EXPECT_LE(advance, display->width() + 0.5);
        if (points < rulePoints - 0.01)
            EXPECT_GT(advance, display->width() * 0.95) << "shrunk more than the width asks";
    };
    const int frame = w.frameGeometry().height() - w.height();

    // Opened 855 twips high under its title bar: the narrow band.
    EXPECT_EQ(w.height(), px(855));
    EXPECT_EQ(w.frameGeometry().width(), px(int(std::nearbyint(tw(px(855) + frame) * 2.2))));

    // Dragged to 1200 twips: snaps to 1230 and takes the 2.5 band.
    w.resize(w.width(), px(1200) - frame);
    settle();
    EXPECT_EQ(w.frameGeometry().height(), px(1230));
    EXPECT_EQ(w.frameGeometry().width(), px(int(std::nearbyint(tw(px(1230)) * 2.5))));
    digitsFollow((tw(px(1230)) - tw(frame)) / 21.0);
    test::saveScreenshot(w, QStringLiteral("clock_display_1230.png"));

    // About 2000 twips: 2.7 times as wide, digits a thirtieth of the height.
    w.resize(w.width(), px(2000) - frame);
    settle();
    const int outer = tw(w.frameGeometry().height());
    EXPECT_NEAR(outer, 2000, twipsPerPixel);
    EXPECT_EQ(w.frameGeometry().width(), px(int(std::nearbyint(outer * 2.7))));
    digitsFollow(outer / 30.0);
    EXPECT_EQ(
        w.displayText(),
        QLocale().toString(QTime(18, 0, 5), QLocale::LongFormat).section(QLatin1Char(' '), 0, 0));
    test::saveScreenshot(w, QStringLiteral("clock_display_2000.png"));
    w.close();
}

// Answers what the test sets, as a joystick on the game port would.
class ScriptedJoystick : public JoystickDevice
{
public:
    bool read(JoystickState &s) override
    {
        s = state;
        return true;
    }
    JoystickState state = JoystickState::centred();
};

TEST(GameportSettings, PressesLightTheDialogsIndicatorsAndCalibrationReadsTheJoystick)
{
    StartupServices services;
    wireTriggers(services);
    ScriptedJoystick joystick;
    JoystickControl &control = joystickControl();
    control.setDevice(&joystick);
    RecordingPrompter prompter;
    settings().general.joyControl = 0;
    settings().general.joyControlEx = 0;
    settings().general.joyAxisThreshold = 17000;

    SettingsDialog d;
    d.show();
    for (int i = 0; i < d.pages()->count(); ++i)
        if (d.pages()->tabText(i) == QLatin1String("Gameport"))
            d.pages()->setCurrentIndex(i);
    // Ticking "Enable Gameport Control" starts polling at once, so the buttons can be tried.
    d.control<QCheckBox>(QStringLiteral("joyEnable"))->click();
    EXPECT_TRUE(control.isPolling());
    d.control<QCheckBox>(QStringLiteral("joyEnableEx"))->click();
    EXPECT_EQ(settings().general.joyControlEx, -1);

    // Button 3 held and the X axis pulled hard low (extended button 6): their indicators
    // light and no action runs.
    joystick.state.buttons = 0b0100;
    joystick.state.x = 2000;
    control.poll();
    EXPECT_EQ(d.ledColour(3), SettingsDialog::kLedLit);
    EXPECT_EQ(d.ledColour(6), SettingsDialog::kLedLit);
    EXPECT_EQ(d.ledColour(1), SettingsDialog::kLedIdle);
    EXPECT_FALSE(control.debounceActive());
    test::saveScreenshot(d, QStringLiteral("settings_gameport_pressed.png"));
    joystick.state = JoystickState::centred();
    control.poll();
    EXPECT_EQ(d.ledColour(3), SettingsDialog::kLedIdle);
    EXPECT_EQ(d.ledColour(6), SettingsDialog::kLedIdle);

    // "Calib" with button 5 held (X at 12000) and with nothing held; "Rst".
    joystick.state.x = 12000;
    d.control<QPushButton>(QStringLiteral("calibrate"))->click();
    EXPECT_EQ(settings().general.joyAxisThreshold, 15000);
    joystick.state.x = 40000;
    d.control<QPushButton>(QStringLiteral("calibrate"))->click();
    EXPECT_EQ(settings().general.joyAxisThreshold, 15000);
    d.control<QPushButton>(QStringLiteral("joyReset"))->click();
    EXPECT_EQ(settings().general.joyAxisThreshold, 17000);
    QStringList texts;
    for (const MessageRequest &m : prompter.messages)
        texts << m.title + QStringLiteral(": ") + m.text;
    EXPECT_EQ(texts,
              (QStringList { QStringLiteral("Gameport: New threshold: 15000"),
                             QStringLiteral("Gameport: Press and Hold Button 5!"),
                             QStringLiteral("Gameport: New threshold: 17000") }));

    // Unticking stops polling; once the dialog has gone presses no longer reach it.
    d.control<QCheckBox>(QStringLiteral("joyEnable"))->click();
    EXPECT_FALSE(control.isPolling());
    d.reject();
    EXPECT_NE(openSettingsDialog().settingsShown, -1);
    control.setDevice(nullptr);
    settings() = Settings {};
}

} // namespace
} // namespace kvx
