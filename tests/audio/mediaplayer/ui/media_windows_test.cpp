// The media player and CD player windows offscreen: they show their player's read-outs
// and their buttons and keys reach it.
#include "../../cdplayer/fake_cd_device.h"
#include "../fake_media_device.h"
#include "../media_player_fixture.h"

#include "audio/cdplayer/cd_device.h"
#include "audio/cdplayer/cd_player.h"
#include "audio/cdplayer/ui/cd_player_window.h"
#include "audio/mediaplayer/ui/media_player_window.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace kvx::test {
namespace {

using MediaPlayerWindowTest = MediaPlayerFixture;

// The window is built before a file is attached, so the later texts show that it follows changes
// in the player and does not just read them once.
TEST_F(MediaPlayerWindowTest, ShowsTheSelectedCueAndForwardsItsButtons)
{
    MediaPlayerWindow w(*player);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Media Player (Legacy)"));
    EXPECT_EQ(w.box(QStringLiteral("Dispfname"))->text(), QStringLiteral("<No File Selected>"));
    attach(2, QStringLiteral("/m/two.wav"));
    select(2);
    EXPECT_EQ(w.box(QStringLiteral("Dispfname"))->text(), QStringLiteral("two.wav"));
    EXPECT_EQ(w.box(QStringLiteral("cuenum"))->text(), QStringLiteral("Cue: 2.00"));
    EXPECT_EQ(w.box(QStringLiteral("posit"))->text(), QStringLiteral("00:00 / 00:05"));

    // attach() stored Autoplay as -1, so one click clears it to 0. The Ply button below still
    // starts the file: Autoplay decides what sending a cue does, not what the button does.
    w.autoBox()->click(); // the operator's untick is stored
    EXPECT_EQ(show.mediaEvents[std::size_t(indexOf(2))].autoplay, 0);
    w.button(QStringLiteral("Ply"))->click();
    EXPECT_TRUE(devA->playing() || devB->playing());
    EXPECT_EQ(w.box(QStringLiteral("fileplay"))->text(), QStringLiteral("two.wav"));
    EXPECT_FALSE(w.button(QStringLiteral("Ply"))->isEnabled());
    // A picture of the window while it plays, for the eye (its menu item is hidden).
    QDir().mkpath(QStringLiteral(KVX_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(
        w.grab().save(QStringLiteral(KVX_BINARY_DIR "/screenshots/media_player_legacy.png")));
    // The key goes to the window, not to a button, and still has to stop the playback.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(devA->playing() || devB->playing());
    EXPECT_EQ(w.box(QStringLiteral("fileplay"))->text(), QStringLiteral("<No File Playing>"));
    EXPECT_FALSE(w.button(QStringLiteral("stop"))->isEnabled());
}

TEST(CdPlayerWindowTest, ShowsTheDiscAndForwardsButtonsOptionsAndTheTimeClick)
{
    auto device = std::make_unique<FakeCdDevice>();
    // Taken before the move: afterwards the local pointer is empty and the player owns the fake,
    // which the test still has to steer.
    FakeCdDevice &d = *device;
    CdPlayer player(std::move(device));
    player.formLoad();
    CdPlayerWindow w(player);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("CD Player (Legacy)"));
    EXPECT_EQ(w.label(QStringLiteral("total"))->text(), QStringLiteral("02"));
    EXPECT_EQ(w.label(QStringLiteral("tracknum"))->text(), QStringLiteral("01"));
    EXPECT_EQ(w.option(QStringLiteral("loopcd"))->text(), QStringLiteral("Loop  CD"));
    EXPECT_TRUE(w.option(QStringLiteral("playall"))->isChecked());

    // The step from track 01 comes first, so playback has to begin at 3000 ms and not at 0.
    w.button(QStringLiteral("next1"))->click();
    w.button(QStringLiteral("play1"))->click();
    EXPECT_TRUE(d.playing);
    EXPECT_EQ(d.pos, 3000.0);
    QTest::mouseClick(w.label(QStringLiteral("time")), Qt::LeftButton);
    EXPECT_EQ(w.label(QStringLiteral("time"))->text(), QStringLiteral("00:03"));
    // isVisibleTo() asks whether the label is hidden within w, whatever the state of the window
    // itself.
    EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("remaining"))->isVisibleTo(&w));
    // The option was ticked at the start, so this click unticks it and must clear the player's
    // continuous flag.
    w.option(QStringLiteral("playall"))->click();
    EXPECT_FALSE(player.continuous);

    d.disc = false; // taken out
    // The tick is called by hand; the player finds out there that the disc is gone.
    player.displtimerTimer();
    EXPECT_EQ(w.label(QStringLiteral("tracknum"))->text(), QStringLiteral(" --"));
    EXPECT_EQ(w.label(QStringLiteral("time"))->text(), QStringLiteral("--:--"));
    // Counted after the first tick without a disc, so the comparison below measures the second
    // tick alone.
    const int opens = d.opens;
    player.displtimerTimer(); // one open attempt per tick, no more
    EXPECT_EQ(d.opens, opens + 1);
}

} // namespace
} // namespace kvx::test
