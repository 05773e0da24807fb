#pragma once
// Capturing every player into a snapshot and setting the players up again from one:
// RESTORE plays them from their saved frames, STANDBY leaves them paused there; the cue
// list can be moved back to the snapshot's cue and its other events re-sent. UI thread.
#include <QString>

#include <functional>

namespace kvx {

class AudioControl;
class SnapshotList;

// What the snapshots ask of the cue list and the clock. Unset members count as failing.
struct SnapshotCueServices
{
    std::function<int()> currentCue;
    std::function<double()> linkTimeLeftMs; // of the running auto-link, else 0
    std::function<QString(int cueIndex)> cueNumber;
    std::function<bool(int cueIndex, const QString &number, double linkTimeMs)> cuePosition;
    std::function<bool(int cueIndex, const QString &number)> cueData;
    std::function<void()> refreshPlayerDisplays;
    // Time and date as shown. optional: unset, the clock's (tests give a fixed one).
    std::function<QString()> now;
};

class SnapshotRecall
{
public:
    SnapshotRecall(AudioControl &control, SnapshotList &list);

    SnapshotCueServices cues;

    struct Scope
    {
        bool resetPlayers = false; // idle players of the snapshot are stopped
        bool includeData = false; // the cue's other events are sent again
        bool recallCue = false; // the cue list moves back to the snapshot's cue
    };

    // Fills the snapshot in memory (element 0) from the players and the cue list.
    void fillSnapshot();
    // Opens the player on its saved entry at its saved frame, playing or paused. False when
    // the snapshot, the player or its entry is not there.
    bool snapshotSetup(int player, int k, bool play);
    // Continues the saved fade from the saved level over the time that was left.
    bool snapshotSetupFade(int player, int k);
    // Stops the players that were idle in snapshot k.
    void resetOtherPlayers(int k);

    // RESTORE and STANDBY of stored snapshot k (1 to n); false when there is none.
    bool restore(int k, const Scope &scope);
    bool standby(int k);

private:
    bool recallPlayers(int k, bool play);
    int playerCount() const;

    AudioControl &m_control;
    SnapshotList &m_list;
};

} // namespace kvx
