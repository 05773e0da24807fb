#pragma once
// Routes each incoming OSC message by its address to the operation it names: the cue list,
// the trigger lists, the system switches, the audio players and the live mixer. The
// operations are the program's own, reached through hooks; an empty hook is passed over.
// Keeps no state between messages. UI thread only.
#include "network/osc/osc_message.h"

#include <functional>

namespace kvx {

class OscDispatch
{
public:
    using Action = std::function<void()>;
    using IntAction = std::function<void(int)>;

    struct Hooks
    {
        // cuelist
        Action go, stopPress, backPress, restartShow, sendSelected, goSelected, nextAct;
        std::function<void(bool standby)> highlightPrev, highlightNext;
        std::function<void(const QString &cueNumber)> goCueByNumber, sendCueByNumber;
        Action replyCurrentName, replyNextName;
        // triggerlist
        IntAction fireTrigger, prevPosition, nextPosition;
        std::function<void(int list, int marker)> findMarker;
        Action resetTrigLists;
        // system
        Action stopAllPlayers, pauseAllPlayers, resumeAllPlayers, endAllFades;
        IntAction fadeAllPlayers; // seconds
        Action muteAudio, unmuteAudio, disableTriggers, enableTriggers;
        Action hardStop, stopAutoLink, stopMidiSeq, allNotesOff;
        std::function<void(float db)> setSystemLevel;
        Action disableMidiOutput, enableMidiOutput, disableNetOutput, enableNetOutput;
        // player 1..64
        IntAction stopPlayer, pausePlayer, resumePlayer, cancelPlayerLoop;
        // mixer channels 0..64
        std::function<void(int channel, float db)> levelChange;
        std::function<void(int channel, float pan)> panChange;
        std::function<void(int channel, int state)> muteChange, soloChange; // 127 or 0
        IntAction autoFade;
        Action resetMute, resetSolo;
        IntAction linkChange; // 127 or 0
        Action restoreMixer, saveMixer, createCue;
    };

    Hooks &hooks() { return m_hooks; }

    void route(const osc::OscMessage &message) const;
    // The cue number argument as the cue list looks it up: up to seven significant digits.
    static QString cueNumberText(float value);

private:
    void cuelist(const osc::OscMessage &m) const;
    void triggerlist(const osc::OscMessage &m) const;
    void system(const osc::OscMessage &m) const;
    void player(const osc::OscMessage &m) const;
    void mixer(const osc::OscMessage &m) const;

    Hooks m_hooks;
};

} // namespace kvx
