// Every text of the timeline window reads against what it is drawn on, in the light and the
// dark theme: the transport and follow captions in each state, the cue heading (whole), the
// strips' captions, the file-name stamp on a clip and the fade boxes; photographed offscreen.
#include "audio/control/player_entry.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/ui/selected_player_panel.h"
#include "audio/timeline/ui/timeline_strip_column.h"
#include "audio/timeline/ui/timeline_window.h"
#include "audio/timeline/ui/track_pictures.h"
#include "audio/timeline/ui/track_strip_widget.h"
#include "show/player_entry_table.h"
#include "support/pixel_contrast.h"
#include "support/run_program.h"
#include "widgets/theme_palette.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace kvx;

namespace {

// What the window paints itself: "Wait" on the first strip and the file name on its clip.
std::vector<test::ShownText> paintedTexts(TimelineWindow &w, const TimelineModel &model)
{
    TrackStripWidget *strip = w.strips()->strip(1);
    const QRect wait = test::detail::glyphBox(strip, strip->font(), QRect(45, 28, 25, 16),
                                              Qt::AlignCenter, QStringLiteral("Wait"));
    const TimelineTrack &t = *model.track(1);
    const QRect stamp(t.imageLeft + 1 + 7, model.view.trackTop(1) + 1 + model.view.trackHeight - 21,
                      t.nameWidth, TrackPictures::kStampHeight);
    return { { QStringLiteral("Wait"), wait.translated(strip->mapTo(&w, QPoint())) },
             { QStringLiteral("file name"),
               stamp.translated(w.trackArea()->mapTo(&w, QPoint())) } };
}

} // namespace

TEST(TimelineReadable, EveryTextReadsInBothThemes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a rather long file name.wav"));
    ASSERT_TRUE(test::runProgram(
        "sox", { "-n", "-r", "44100", "-c", "1", "-b", "16", path, "synth", "4", "sine", "440" }));
    const QPalette light = QApplication::palette();
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(themePalette(light, dark));
        PlayerEntryTable entries;
        entries.redim(8, 1);
        PlayerEntry &e = entries.entry(1, 1);
        e.filePath = path;
        e.fileName = QFileInfo(path).fileName();
        TimelineModel model(entries, 8);
        model.applyTrackTheme(0);
        model.services.measureName = [](const QString &text) {
            return int32_t(text.size() * 6);
        };
        TimelineWindow w(model);
        w.resize(1200, 700);
        w.show();
        w.updateColourTheme(dark);
        model.showCue(1, 1);
        w.showCueTracks(QStringLiteral(" 1 - The heading of a cue with a long description"));
        model.selectTrack(1);

        EXPECT_EQ(test::unreadableTexts(&w, paintedTexts(w, model)), QStringList()) << "stopped";
        EXPECT_GE(w.cueDescription()->width(), w.cueDescription()->sizeHint().width())
            << "the heading is shown whole";
        QPushButton *follow = nullptr;
        for (QPushButton *b : w.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Follow"))
                follow = b;
        ASSERT_TRUE(follow);
        follow->click();
        EXPECT_EQ(test::unreadableTexts(&w), QStringList()) << "follow off";
        follow->click();
        model.commandStartPlayback(); // starting, then playing at once without an audio control
        EXPECT_EQ(test::unreadableTexts(&w), QStringList()) << "playing";
        model.commandStopPlayback();

        TrackStripWidget *strip = w.strips()->strip(1);
        ASSERT_TRUE(strip && strip->isVisible());
        strip->setMute(true);
        w.selectedPanel()->showSelectedPlayer(0);
        EXPECT_EQ(test::unreadableTexts(&w, paintedTexts(w, model)), QStringList())
            << "mute lit, fade boxes empty";
    }
    QApplication::setPalette(light);
}
