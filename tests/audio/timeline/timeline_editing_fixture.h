/*
 * Wires the model, commands and editor together so that a test can drive them without audio files
 * or real time. A test writes entries with put(), calls show() to bring the cue into the model,
 * then acts on the editor and reads the outcome through entry() and track().
 */
#pragma once
// A timeline model over a table of entries whose files are 20 s at 44.1 kHz (441 frames a
// pixel), with the track commands and the clip editor on a virtual clock and a scripted
// mouse button.
#include "audio/control/player_entry.h"
#include "audio/timeline/clip_editor.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/timeline_mouse.h"
#include "audio/timeline/track_commands.h"
#include "platform/timer/virtual_timer_clock.h"
#include "show/player_entry_table.h"

#include <gtest/gtest.h>

namespace kvx::test {

struct ScriptedMouse : TimelineMouse
{
    bool down = true;
    bool leftButtonDown() const override { return down; }
};

struct TimelineEditingFixture : ::testing::Test
{
    static constexpr int32_t kRate = 44100, kSpp = 441, kFileFrames = kRate * 20;
    static constexpr int kColumn = 1, kCue = 3;

    VirtualTimerClock clock;
    PlayerEntryTable entries;
    // The comma expression sizes the table before the model receives it. Members are built in
    // declaration order, so entries must stay above model, and model above commands and editor.
    TimelineModel model { (entries.redim(64, 2), entries), 8 };
    TrackCommands commands { model, &clock };
    ScriptedMouse mouse;
    ClipEditor editor { model, commands, mouse, &clock };
    int editorRefreshes = 0;
    int32_t fileFrames = kFileFrames;

    TimelineEditingFixture()
    {
        // Reads fileFrames at each call, so a test can change the file's length after
        // construction.
        model.services.fileFigures = [this](const QString &) {
            return TrackFileFigures { true, kRate, fileFrames, fileFrames / kSpp };
        };
        commands.services.editorRefreshDue = [this] {
            ++editorRefreshes;
        };
        model.view.setCanvas(2500, 600);
    }

    // Markers are in frames. The reference points into the table, so further fields can be set
    // through it.
    PlayerEntry &put(int player, float waitMs, int32_t start = 0, int32_t end = 0)
    {
        PlayerEntry &e = entries.entry(player, kColumn);
        e.fileName = QStringLiteral("clip%1.wav").arg(player);
        e.filePath = QStringLiteral("/tmp/clip%1.wav").arg(player);
        e.inUse = -1;
        e.waitTime = waitMs;
        e.startMarker = start;
        e.endMarker = end;
        return e;
    }
    void show() { model.showCue(kCue, kColumn); }
    PlayerEntry &entry(int player) { return entries.entry(player, kColumn); }
    TimelineTrack &track(int n) { return *model.track(n); }
};

} // namespace kvx::test
