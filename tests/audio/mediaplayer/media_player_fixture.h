/*
 * Builds a show whose cue 0 is the header and a player whose devices A and B share one log and one
 * table of lengths. attach() selects a cue, queues the answer for the file dialog and then calls
 * the open button's handler, so a test gets its event the way an operator would. indexOf() reads
 * back the event index stored in the cue.
 */
#pragma once
// A show with cues 1..4 in running order, the cue list on it and the media player over two
// fake devices, hooked into the cue list as the program hooks it.
#include "fake_media_device.h"

#include "audio/mediaplayer/media_player.h"
#include "audio/setup/media_file_event.h"
#include "cuelist/cue_list.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

namespace kvx::test {

class MediaPlayerFixture : public ::testing::Test
{
protected:
    MediaPlayerFixture()
    {
        Startup::initNewProgramShow(show, false);
        cues.setCueArray(&show.cueArray);
        show.cueArray.assign(5, CueRecord {});
        for (int i = 0; i <= 4; ++i) {
            CueRecord &c = show.cueArray[std::size_t(i)];
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.nextCue = int16_t(i == 4 ? NO_NEXT_CUE : i + 1);
            c.prevCue = int16_t(i == 0 ? NO_NEXT_CUE : i - 1);
            c.listRow = int16_t(i + 1);
        }
        auto a = std::make_unique<FakeMediaDevice>(QStringLiteral("A"), log, lengths);
        auto b = std::make_unique<FakeMediaDevice>(QStringLiteral("B"), log, lengths);
        devA = a.get();
        devB = b.get();
        player = std::make_unique<MediaPlayer>(show, cues, std::move(a), std::move(b));
        player->hookUp(cues.hooks());
        player->formLoad();
        // Filled after the devices are built, which works because they hold the table by
        // reference.
        lengths[QStringLiteral("/m/one.wav")] = 3000;
        lengths[QStringLiteral("/m/two.wav")] = 5000;
        lengths[QStringLiteral("/m/three.mid")] = 7000;
    }

    void select(int cue)
    {
        cues.state().selectedCueIndex = cue;
        player->selWave();
    }
    void attach(int cue, const QString &path)
    {
        select(cue);
        prompts.paths.push_back(path);
        player->openWavClick();
    }
    int indexOf(int cue) const { return show.cueArray[std::size_t(cue)].mediaPlayerEvent; }

    ShowData show;
    CueList cues;
    RecordingPrompter prompts;
    QStringList log;
    QMap<QString, double> lengths;
    // Owned by the player built in the constructor and valid only as long as that player lives.
    FakeMediaDevice *devA = nullptr;
    FakeMediaDevice *devB = nullptr;
    // Declared last so that it is destroyed first, while the show, cue list, log and lengths it
    // reaches still exist.
    std::unique_ptr<MediaPlayer> player;
};

} // namespace kvx::test
