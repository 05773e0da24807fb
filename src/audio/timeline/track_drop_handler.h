#pragma once
// Drops on the timeline's tracks: audio files from the explorer pane or the file manager
// become consecutive players of the shown cue at the time under the drop (0 with Shift),
// asking first about missing or occupied players; a clip dragged with Shift or Alt onto an
// empty track is moved or copied there. UI thread only.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace kvx {

class ClipEditor;
class TimelineModel;
class TrackCommands;

struct TrackDropServices
{
    // The occupied players among `count` from `first` ("3,4", "" none, or the too-many mark).
    std::function<QString(int cue, int first, int count)> occupiedPlayersInRange;
    // Puts a file on a player of a cue with its wait time, asking nothing about overwriting.
    std::function<void(int player, int cue, QString &fileName, QString &path, int waitMs)>
        addFileToCue;
    // The cue's audio column (an add may give it one).
    std::function<int(int cue)> columnOf;
    int playerCount = 64;
};

class TrackDropHandler
{
public:
    TrackDropHandler(TimelineModel &model, TrackCommands &commands, ClipEditor &editor);

    TrackDropServices services;

    // Whether a drag of files from outside may drop: its first file must be audio.
    static bool acceptsFiles(const QStringList &paths);

    // A file dragged out of the explorer pane.
    void explorerDragStarted(const QString &path);
    void explorerDragEnded() { m_explorerDrag = false; }
    bool explorerDragActive() const { return m_explorerDrag; }

    // Files dropped on `track`: `x` from the dropped-on row's left (or, on a clip picture,
    // from the picture's left); `shift` the summed modifier flags. False when refused.
    bool dropFiles(int track, const QStringList &paths, int shift, double x, bool onPicture);
    void addFilesToPlayers(int firstPlayer, int32_t startPx);
    // A clip dragged with Shift (move) or Alt (copy) onto a track row.
    void dropClipOnTrack(int target, int dragged);

    const QStringList &dropFilePaths() const { return m_paths; }

private:
    TimelineModel &m_model;
    TrackCommands &m_commands;
    ClipEditor &m_editor;
    bool m_explorerDrag = false;
    QStringList m_paths;
};

} // namespace kvx
