#pragma once
// What the GO-to-sound checks on JACK share: the engine started as driver 1 on a server of
// their own, and a cue list of one audio cue (cue 1, column 1) whose GO runs the audio
// control's cue. UI thread.
#include "audio/control/audio_control.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_record.h"

#include <QString>

#include <vector>

namespace kvx::test {

// Driver 1 on `server` with the show's bus map; true when its client runs.
inline bool startOnJack(AudioEngine &engine, const QString &server)
{
    engine.active().activeDriverType = 1;
    engine.active().activeAsioDevice = 0;
    engine.asio().setServerName(server);
    engine.asio().setupDevices();
    if (engine.asio().startAsio() != -1)
        return false;
    engine.audioEngineRunning = -1;
    return true;
}

struct OneCueList
{
    std::vector<CueRecord> cues = std::vector<CueRecord>(2);
    CueList list;

    OneCueList(AudioEngine &engine, AudioControl &control)
    {
        cues[0].listRow = 1;
        cues[0].nextCue = 1;
        cues[1].cueNumber = QStringLiteral("1.00");
        cues[1].listRow = 2;
        cues[1].nextCue = NO_NEXT_CUE;
        cues[1].playerColumn = 1;
        list.setCueArray(&cues);
        list.hooks().audioEngineRunning = [&engine] {
            return engine.audioEngineRunning != 0;
        };
        list.hooks().goStarting = [&control] {
            control.goStarting();
            return true;
        };
        list.hooks().goFinished = [&control] {
            control.goFinished();
            return true;
        };
        list.hooks().runAudioCue = [&control](int column, int cue) {
            control.runAudioCue(column, cue);
            return true;
        };
        list.resetForNewShow();
    }
};

} // namespace kvx::test
