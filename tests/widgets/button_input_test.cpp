// The button between the user and its window: mouse, keyboard, access keys, default and
// cancel buttons, check and option modes, hover look, tooltips, the pop-up menu and what a
// screen reader finds of it.
#include "widgets/pk_button_mod.h"

#include "support/pixel_contrast.h"
#include "widgets/theme_palette.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace kvx;

namespace {

// A shown, active window with buttons in it.
class Host : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    PkButtonMod *button(int mode = modeCommand, QWidget *parent = nullptr,
                        const QString &caption = QStringLiteral("Go"))
    {
        auto *b = new PkButtonMod(parent ? parent : &window);
        b->setButtonStyle(styleFlatEdged);
        b->setCaption(caption);
        b->setMode(mode);
        b->setGeometry(10 + 90 * int(window.children().size() % 3), 10, 80, 24);
        b->show();
        return b;
    }

    QWidget window;
};

const QPoint kInside(40, 12);

// The platform's notice that the cursor has left the button.
void leaveButton(QWidget *b)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
}

} // namespace

TEST_F(Host, ClickFlipsValueInCheckModeAndOnlyInsideReleasesClick)
{
    PkButtonMod *b = button(modeCheck);
    QSignalSpy click(b, &PkButtonMod::Click);
    QSignalSpy up(b, &PkButtonMod::MouseUp);
    QSignalSpy down(b, &PkButtonMod::MouseDown);

    QTest::mouseClick(b, Qt::LeftButton, {}, kInside);
    EXPECT_TRUE(b->value());
    EXPECT_EQ(click.size(), 1);
    EXPECT_EQ(down.size(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 1);
    QTest::mouseClick(b, Qt::LeftButton, {}, kInside);
    EXPECT_FALSE(b->value());
    EXPECT_EQ(click.size(), 2);

    // A release on the left edge, or outside, is not inside: MouseUp but no Click.
    for (const QPoint p : { QPoint(0, 12), QPoint(40, 0), QPoint(80, 12), QPoint(200, 12) }) {
        QTest::mousePress(b, Qt::LeftButton, {}, kInside);
        QTest::mouseRelease(b, Qt::LeftButton, {}, p);
    }
    EXPECT_EQ(click.size(), 2);
    EXPECT_FALSE(b->value());
    EXPECT_EQ(up.size(), 6);

    // Right press: MouseDown without the pressed look; middle press raises nothing.
    down.clear();
    up.clear();
    QTest::mouseMove(b, kInside);
    ASSERT_EQ(b->buttonState(), stateHot);
    QTest::mousePress(b, Qt::RightButton, Qt::ShiftModifier, kInside);
    EXPECT_EQ(down.size(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 2);
    EXPECT_EQ(down.at(0).at(1).toInt(), 1);
    EXPECT_EQ(b->buttonState(), stateHot);
    QTest::mouseRelease(b, Qt::RightButton, {}, kInside);
    QTest::mousePress(b, Qt::MiddleButton, {}, kInside);
    EXPECT_EQ(down.size(), 1);
    QTest::mouseRelease(b, Qt::MiddleButton, {}, kInside);
    EXPECT_EQ(up.size(), 2);
    EXPECT_EQ(click.size(), 2);

    // A double click replays the press and raises DblClick; its release clicks again.
    QSignalSpy dbl(b, &PkButtonMod::DblClick);
    down.clear();
    QTest::mousePress(b, Qt::LeftButton, {}, kInside);
    QTest::mouseRelease(b, Qt::LeftButton, {}, kInside);
    QMouseEvent dblClick(QEvent::MouseButtonDblClick, QPointF(kInside),
                         QPointF(b->mapToGlobal(kInside)), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(b, &dblClick);
    EXPECT_EQ(dbl.size(), 1);
    EXPECT_EQ(down.size(), 2);
    EXPECT_EQ(b->buttonState(), stateDown);
    QTest::mouseRelease(b, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(click.size(), 4);
}

TEST_F(Host, DeactivationDropsAPressInProgress)
{
    PkButtonMod *b = button();
    b->setFocus();
    QTest::keyPress(b, Qt::Key_Space);
    ASSERT_EQ(b->buttonState(), stateDown);
    ASSERT_TRUE(b->look().parentActive);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(b->buttonState(), stateNormal);
    EXPECT_FALSE(b->look().parentActive);
    EXPECT_FALSE(b->look().hasFocus);
    QSignalSpy click(b, &PkButtonMod::Click);
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(click.size(), 0);
}

TEST_F(Host, DropsArePassedOnWhenTheDropModeAllowsThem)
{
    PkButtonMod *b = button();
    EXPECT_FALSE(b->acceptDrops());
    b->setOLEDropMode(1);
    EXPECT_TRUE(b->acceptDrops());
    int seenState = -1;
    bool refuse = true;
    QObject::connect(b, &PkButtonMod::OLEDragOver, b,
                     [&](const QMimeData *, int *effect, int, int, float, float, int state) {
                         seenState = state;
                         if (refuse)
                             *effect = 0;
                     });
    QMimeData data;
    data.setText(QStringLiteral("cue 12"));
    QDragEnterEvent enter(kInside, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(b, &enter);
    EXPECT_EQ(seenState, 0);
    EXPECT_FALSE(enter.isAccepted());
    refuse = false;
    QDragEnterEvent again(kInside, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(b, &again);
    EXPECT_TRUE(again.isAccepted());

    QString dropped;
    QObject::connect(
        b, &PkButtonMod::OLEDragDrop, b,
        [&](const QMimeData *d, int *, int, int, float, float) { dropped = d->text(); });
    QDropEvent drop(QPointF(kInside), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(b, &drop);
    EXPECT_EQ(dropped, QStringLiteral("cue 12"));
}

TEST_F(Host, OptionClickClearsTheOthersInTheSameContainerOnly)
{
    QWidget *panel = new QWidget(&window);
    panel->setGeometry(0, 100, 300, 50);
    panel->show();
    PkButtonMod *a = button(modeOption);
    PkButtonMod *b = button(modeOption);
    PkButtonMod *check = button(modeCheck);
    PkButtonMod *elsewhere = button(modeOption, panel);
    check->setValue(true);
    elsewhere->setValue(true);
    a->setValue(true);

    QTest::mouseClick(b, Qt::LeftButton, {}, kInside);
    EXPECT_TRUE(b->value());
    EXPECT_FALSE(a->value());
    EXPECT_TRUE(check->value()); // not an option button
    EXPECT_TRUE(elsewhere->value()); // another container
    QTest::mouseClick(b, Qt::LeftButton, {}, kInside);
    EXPECT_TRUE(b->value()); // choosing it again keeps it chosen

    // Space chooses too, and clicks on its release.
    QSignalSpy click(a, &PkButtonMod::Click);
    a->setFocus();
    QTest::keyPress(a, Qt::Key_Space);
    EXPECT_TRUE(a->value());
    EXPECT_FALSE(b->value());
    EXPECT_EQ(click.size(), 0);
    QTest::keyRelease(a, Qt::Key_Space);
    EXPECT_EQ(click.size(), 1);
}

TEST_F(Host, KeyboardEnterSpaceAndTheirEvents)
{
    PkButtonMod *b = button(modeCheck);
    b->setFocus();
    QSignalSpy click(b, &PkButtonMod::Click);
    QSignalSpy keyDown(b, &PkButtonMod::KeyDown);
    QSignalSpy keyUp(b, &PkButtonMod::KeyUp);

    QTest::keyClick(b, Qt::Key_Return); // clicks but leaves the value
    EXPECT_EQ(click.size(), 1);
    EXPECT_FALSE(b->value());
    EXPECT_EQ(keyDown.size(), 1);
    EXPECT_EQ(keyDown.at(0).at(0).toInt(), 13);
    EXPECT_EQ(keyUp.size(), 0); // only Space raises KeyUp

    QTest::keyPress(b, Qt::Key_Space);
    EXPECT_TRUE(b->value()); // flips on the press
    EXPECT_EQ(b->buttonState(), stateDown);
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(click.size(), 2);
    EXPECT_EQ(keyUp.size(), 1);

    keyDown.clear();
    QTest::keyClick(b, Qt::Key_Space, Qt::AltModifier); // the window menu's key
    for (const auto &args : keyDown)
        EXPECT_NE(args.at(0).toInt(), 32);
    EXPECT_TRUE(b->value());

    // Another key while Space is held cancels the press: no Click on release.
    QTest::keyPress(b, Qt::Key_Space);
    QTest::keyClick(b, Qt::Key_A);
    EXPECT_EQ(b->buttonState(), stateNormal);
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(click.size(), 2);

    // Space while the left button holds the button neither flips nor clicks.
    const bool before = b->value();
    QTest::mousePress(b, Qt::LeftButton, {}, kInside);
    QTest::keyPress(b, Qt::Key_Space);
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(b->value(), before);
    EXPECT_EQ(click.size(), 2);
}

TEST_F(Host, FocusShowsFromTheNextRepaint)
{
    PkButtonMod *a = button();
    PkButtonMod *b = button();
    b->setButtonStyle(styleStandard); // draws a black frame while focused
    leaveButton(b);
    a->setFocus();
    ASSERT_TRUE(a->hasFocus());
    QTest::keyClick(a, Qt::Key_Tab);
    ASSERT_TRUE(b->hasFocus());
    EXPECT_NE(b->surfaceImage().pixel(0, 0) & 0xFFFFFF, 0u);
    b->redrawButton();
    EXPECT_EQ(b->surfaceImage().pixel(0, 0) & 0xFFFFFF, 0u);
}

TEST_F(Host, ArrowKeysMoveTheFocus)
{
    PkButtonMod *a = button();
    PkButtonMod *b = button();
    a->setFocus();
    ASSERT_TRUE(a->hasFocus());
    QTest::keyClick(a, Qt::Key_Right);
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Up);
    EXPECT_TRUE(a->hasFocus());
}

TEST_F(Host, AccessKeysAndDefaultAndCancelButtons)
{
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(10, 150, 100, 20);
    edit->show();
    PkButtonMod *go = button(modeCommand, nullptr, QStringLiteral("&Go"));
    PkButtonMod *loop = button(modeCheck, nullptr, QStringLiteral("&Loop"));
    PkButtonMod *stop = button(modeCommand, nullptr, QStringLiteral("Stop"));
    go->setDisplayAsDefault(true);
    stop->setCancelButton(true);
    QSignalSpy goClick(go, &PkButtonMod::Click);
    QSignalSpy loopClick(loop, &PkButtonMod::Click);
    QSignalSpy stopClick(stop, &PkButtonMod::Click);
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(goClick.size(), 1);
    QTest::keyClick(edit, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(loopClick.size(), 1);
    EXPECT_TRUE(loop->value()); // the access key flips a check button

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(goClick.size(), 2);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(stopClick.size(), 1);

    // Enter on a focused button is that button's own, not the default's.
    loop->setFocus();
    QTest::keyClick(loop, Qt::Key_Return);
    EXPECT_EQ(goClick.size(), 2);
    EXPECT_EQ(loopClick.size(), 2);
    EXPECT_TRUE(loop->value());

    // A disabled button ignores its access key.
    go->setEnabled(false);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(goClick.size(), 2);
    // A caption change moves the access key.
    stop->setCaption(QStringLiteral("S&top"));
    QTest::keyClick(edit, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(stopClick.size(), 2);
}

TEST_F(Host, HoverLookEnterEventsAndTooltips)
{
    PkButtonMod *b = button(modeCheck);
    b->setToolTip(QStringLiteral("Starts <the> next cue"));
    b->setTooltipTitle(QStringLiteral("GO"));
    QSignalSpy enter(b, &PkButtonMod::MouseEnter);
    QSignalSpy leave(b, &PkButtonMod::MouseLeave);

    leaveButton(b);
    QTest::mouseMove(b, QPoint(20, 10));
    enter.clear();
    QTest::mouseMove(b, QPoint(30, 10));
    QTest::mouseMove(b, QPoint(31, 10));
    EXPECT_EQ(b->buttonState(), stateHot);
    EXPECT_EQ(enter.size(), 2); // at every move, not only the first
    // The texts stay literal inside the rich-text tooltip.
    EXPECT_TRUE(b->builtToolTip().contains(QStringLiteral("<b>GO</b>")));
    EXPECT_TRUE(b->builtToolTip().contains(QStringLiteral("Starts &lt;the&gt; next cue")));
    // The hot look is painted: style 1 hot has the thin raised edge.
    EXPECT_EQ(b->surfaceImage().pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);

    leaveButton(b);
    EXPECT_EQ(b->buttonState(), stateNormal);
    EXPECT_EQ(leave.size(), 2);

    // A checked button drawn pressed gets no tooltip of its own; nor does a new hover
    // after the text changed keep the old one.
    b->setValue(true);
    QTest::mouseMove(b, QPoint(21, 10));
    EXPECT_TRUE(b->builtToolTip().isEmpty());
    leaveButton(b);
    b->setValue(false);
    b->setToolTip(QStringLiteral("Changed"));
    QTest::mouseMove(b, QPoint(22, 10));
    EXPECT_TRUE(b->builtToolTip().contains(QStringLiteral("Changed")));
}

TEST_F(Host, FocusLossAndDeactivationReturnToTheNormalLook)
{
    PkButtonMod *b = button();
    leaveButton(b);
    b->setFocus();
    QTest::keyPress(b, Qt::Key_Space);
    EXPECT_EQ(b->buttonState(), stateDown);
    QSignalSpy click(b, &PkButtonMod::Click);
    b->clearFocus();
    EXPECT_EQ(b->buttonState(), stateNormal);
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(click.size(), 0); // the press was dropped with the focus
}

TEST(ButtonPopup, PlacementByAlignmentCode)
{
    struct Case
    {
        int align;
        QPoint point;
        quint32 flags;
    };
    const quint32 stored = 0x2; // TPM_RIGHTBUTTON, kept where the code keeps the flags
    const Case cases[] = {
        { 0, { 0, 24 }, stored }, { 1, { 0, 0 }, 0x20 },     { 2, { 0, 0 }, stored | 8 },
        { 3, { 80, 0 }, stored }, { 4, { 0, 0 }, 0x28 },     { 5, { 0, 24 }, stored | 8 },
        { 6, { 80, 0 }, 0x20 },   { 7, { 80, 24 }, stored },
    };
    for (const Case &c : cases) {
        const auto p = PkButtonMod::popupPlacement(c.align, stored, 80, 24);
        ASSERT_TRUE(p.has_value()) << c.align;
        EXPECT_EQ(p->point, c.point) << c.align;
        EXPECT_EQ(p->flags, c.flags) << c.align;
    }
    EXPECT_FALSE(PkButtonMod::popupPlacement(8, stored, 80, 24).has_value());
}

TEST_F(Host, PressOpensTheAttachedMenuInsteadOfMouseDown)
{
    PkButtonMod *b = button();
    QMenu menu(&window);
    QAction *first = menu.addAction(QStringLiteral("First"));
    menu.addAction(QStringLiteral("Second"));
    QSignalSpy down(b, &PkButtonMod::MouseDown);
    QSignalSpy up(b, &PkButtonMod::MouseUp);

    b->SetPopupMenu(nullptr, 0, 0); // nothing attached, no error
    b->SetPopupMenu(&menu, 0, 0, first);
    bool opened = false;
    QPoint openedAt;
    QTimer::singleShot(0, &menu, [&] {
        opened = menu.isVisible();
        openedAt = menu.pos();
        menu.close();
    });
    QTest::mousePress(b, Qt::LeftButton, {}, kInside);
    EXPECT_TRUE(opened);
    EXPECT_EQ(openedAt, b->mapToGlobal(QPoint(0, 24))); // below, left edges aligned
    EXPECT_EQ(menu.defaultAction(), first);
    EXPECT_EQ(down.size(), 0);
    QTest::mouseRelease(b, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(up.size(), 0);
    EXPECT_EQ(b->buttonState(), stateNormal);

    // The right button still raises MouseDown; after UnsetPopupMenu the left one does.
    QTest::mousePress(b, Qt::RightButton, {}, kInside);
    EXPECT_EQ(down.size(), 1);
    QTest::mouseRelease(b, Qt::RightButton, {}, kInside);
    b->UnsetPopupMenu();
    QTest::mouseClick(b, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(down.size(), 2);
}

// A screen reader finds each button by its caption, or by its tooltip when it shows a
// picture only, and presses it as its access key would.
TEST_F(Host, AScreenReaderNamesAndPressesTheButton)
{
    struct Case
    {
        const char *caption;
        const char *tooltip;
        int mode;
        const char *name;
        QAccessible::Role role;
    };
    const Case cases[] = {
        { " GO!", "GO! Selected Cue", modeCommand, "GO!", QAccessible::Button },
        { "&GO!", "", modeCommand, "GO!", QAccessible::Button },
        { "Save && Exit", "", modeCommand, "Save & Exit", QAccessible::Button },
        { "", "Delete Selected Event", modeCommand, "Delete Selected Event", QAccessible::Button },
        { "Mute", "", modeCheck, "Mute", QAccessible::CheckBox },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PkButtonMod *b = button(c.mode, nullptr, QString::fromUtf8(c.caption));
        b->setToolTip(QString::fromUtf8(c.tooltip));
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
        ASSERT_TRUE(a && a->actionInterface());
        EXPECT_EQ(a->role(), c.role);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
        ASSERT_TRUE(a->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        QSignalSpy click(b, &PkButtonMod::Click);
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(click.size(), 1);
        EXPECT_EQ(b->value(), c.mode == modeCheck); // a check button flips
        EXPECT_EQ(a->state().checked, c.mode == modeCheck);
        b->setEnabled(false);
        EXPECT_FALSE(a->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
}

// The themed face under the pointer shows it plainly, and the caption reads on it, as on the
// normal face, in either theme.
TEST_F(Host, TheThemedFaceShowsTheHoverPlainlyInEitherTheme)
{
    const QPalette light = QApplication::palette();
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(themePalette(light, dark));
        auto *b = new PkButtonMod(&window);
        b->setCaption(QStringLiteral("GO!"));
        b->setGeometry(10, 60, 90, 40);
        b->show();
        leaveButton(b);
        QCoreApplication::processEvents();
        EXPECT_EQ(test::unreadableTexts(b), QStringList()) << "normal";
        const QImage normal = b->surfaceImage();
        QTest::mouseMove(b, QPoint(dark ? 50 : 40, 20)); // a move the platform sees as one
        ASSERT_EQ(b->buttonState(), stateHot);
        EXPECT_EQ(test::unreadableTexts(b), QStringList()) << "under the pointer";
        // The face's own colour moves far enough to be seen at a glance: by an eighth of
        // the range in one of its channels at least.
        const QColor before = test::faceColourIn(normal, QRect(8, 4, 20, 8));
        const QColor after = test::faceColourIn(b->surfaceImage(), QRect(8, 4, 20, 8));
        EXPECT_GE(std::max({ std::abs(before.red() - after.red()),
                             std::abs(before.green() - after.green()),
                             std::abs(before.blue() - after.blue()) }),
                  32)
            << before.name().toStdString() << " " << after.name().toStdString();
        delete b;
    }
    QApplication::setPalette(light);
}
