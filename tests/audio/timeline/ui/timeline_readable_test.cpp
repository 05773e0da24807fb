// Every text of the timeline window reads against what it is drawn on, in the light and the
// dark theme: the transport and follow captions in each state, the cue heading (whole), the
// strips' captions, the file-name stamp on a clip and the fade boxes; photographed offscreen.
#include "audio/control/player_entry.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/ui/selected_player_panel.h"
#include "audio/timeline/ui/timeline_strip_column.h"
#include "audio/timeline/ui/timeline_window.h"
#include "audio/timeline/ui/track_strip_widget.h"
#include "show/player_entry_table.h"
#include "support/pixel_contrast.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace kvx;

namespace {

// The program's dark palette, as the main window sets it.
QPalette darkPalette()
{
    QPalette pal = QApplication::palette();
    const QColor back(48, 48, 48), fore(224, 224, 224);
    for (QPalette::ColorRole role : { QPalette::Window, QPalette::AlternateBase })
        pal.setColor(role, back);
    pal.setColor(QPalette::Base, back.darker(130));
    pal.setColor(QPalette::Button, back.lighter(115));
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        pal.setColor(role, fore);
    return pal;
}

// The contrast of the text inside `w`, as the window shows it.
double contrastOf(TimelineWindow &window, QWidget *w, QRect inside = {})
{
    const QImage shot = window.grab().toImage();
    const QRect r = inside.isNull() ? w->rect() : inside;
    return test::textContrastIn(shot, QRect(w->mapTo(&window, r.topLeft()), r.size()));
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
        QApplication::setPalette(dark ? darkPalette() : light);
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

        EXPECT_GE(contrastOf(w, w.cueDescription()), kReadableContrast) << "cue heading";
        EXPECT_GE(w.cueDescription()->width(), w.cueDescription()->sizeHint().width())
            << "the heading is shown whole";
        QPushButton *follow = nullptr;
        for (QPushButton *b : w.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Follow"))
                follow = b;
        ASSERT_TRUE(follow);
        EXPECT_GE(contrastOf(w, follow), kReadableContrast) << "follow";
        EXPECT_GE(contrastOf(w, w.playButton()), kReadableContrast) << "play, stopped";
        model.commandStartPlayback(); // starting, then playing at once without an audio control
        EXPECT_GE(contrastOf(w, w.playButton()), kReadableContrast) << "play, playing";
        model.commandStopPlayback();

        TrackStripWidget *strip = w.strips()->strip(1);
        ASSERT_TRUE(strip && strip->isVisible());
        EXPECT_GE(contrastOf(w, strip, QRect(8, 5, 83, 16)), kReadableContrast) << "name";
        EXPECT_GE(contrastOf(w, strip, QRect(45, 28, 25, 16)), kReadableContrast) << "Wait";
        EXPECT_GE(contrastOf(w, strip->delayLabel()), kReadableContrast) << "delay";
        strip->setMute(true);
        EXPECT_GE(contrastOf(w, strip->muteLabel()), kReadableContrast) << "mute lit";
        EXPECT_GE(contrastOf(w, w.strips()->masterPanel(), QRect(4, 5, 40, 15)), kReadableContrast)
            << "RESET";

        // The file name sits in its dark box on the clip's bottom-left corner.
        const TimelineTrack &t = *model.track(1);
        const QRect stamp(t.imageLeft + 1 + 7,
                          model.view.trackTop(1) + 1 + model.view.trackHeight - 21, t.nameWidth,
                          TrackPictures::kStampHeight);
        EXPECT_GE(contrastOf(w, w.trackArea(), stamp), kReadableContrast) << "file name";

        SelectedPlayerPanel *panel = w.selectedPanel();
        EXPECT_GE(contrastOf(w, panel->fadeInBox()), kReadableContrast) << "fade box, filled";
        panel->showSelectedPlayer(0);
        EXPECT_GE(contrastOf(w, panel->fadeInBox()), kReadableContrast) << "fade box, empty";
    }
    QApplication::setPalette(light);
}
