/*
 * Turns a drop on the timeline into calls on the injected services and on the track commands. A
 * drag from the explorer pane announces its path first, and dropFiles then prefers that path over
 * the list it is given; outside files are checked at the drop instead. Both ways leave the files
 * in m_paths, which addFilesToPlayers reads, so that list must be set before it runs. Clip drags
 * take a separate path that uses the editor's drag mode and never touches m_paths.
 */
#include "audio/timeline/track_drop_handler.h"

#include "audio/setup/player_entry_columns.h"
#include "audio/timeline/clip_editor.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/track_commands.h"
#include "platform/ui/prompter.h"
#include "show/audio_file_types.h"
#include "show/file_operations.h"

#include <cmath>

namespace kvx {

namespace {

const QString kTitle = QStringLiteral("KVX Explorer Operation");

} // namespace

TrackDropHandler::TrackDropHandler(TimelineModel &model, TrackCommands &commands,
                                   ClipEditor &editor)
    : m_model(model)
    , m_commands(commands)
    , m_editor(editor)
{
}

// Upper-casing the extension makes "wav" and "WAV" count alike. Files after the first are not
// looked at here.
bool TrackDropHandler::acceptsFiles(const QStringList &paths)
{
    return !paths.isEmpty()
        && isSupportedAudioType(FileOperations::extensionOf(paths.front()).toUpper());
}

void TrackDropHandler::explorerDragStarted(const QString &path)
{
    m_explorerDrag = true;
    m_paths = QStringList { path };
}

// The track and cue checks come before the explorer flag is used up, so a refusal there leaves the
// drag active until explorerDragEnded. True means the drop was taken up, even if the operator then
// answers No to a prompt.
bool TrackDropHandler::dropFiles(int track, const QStringList &paths, int shift, double x,
                                 bool onPicture)
{
    const TimelineTrack *t = m_model.track(track);
    if (!t || !m_model.cueShown())
        return false;
    if (m_explorerDrag) {
        m_explorerDrag = false;
    } else {
        if (!acceptsFiles(paths))
            return false;
        m_paths = paths;
    }
    // Converts to timeline pixels: x 40 on a picture whose imageLeft is 30, with the view starting
    // at 200, gives 270.
    double px = x + m_model.view.viewStartPx + (onPicture ? t->imageLeft : 0);
    const int32_t start = shift == ClipEditor::kShift ? 0 : TimelineGeometry::nearest(px);
    addFilesToPlayers(track, start);
    return true;
}

void TrackDropHandler::addFilesToPlayers(int first, int32_t startPx)
{
    const int cue = m_model.shownCueIndex();
    int count = int(m_paths.size());
    const auto occupied = [this, cue, first](int n) {
        return services.occupiedPlayersInRange ? services.occupiedPlayersInRange(cue, first, n)
                                               : QString();
    };
    QString list = occupied(count);
    // The too-many mark comes back in place of a player list, so it is tested before the text is
    // shown as one.
    if (list == QLatin1String(PlayerEntryColumns::kTooManyPlayers)) {
        const QString text
            = QStringLiteral("Add Files(s) to Cuelist: Unable to add all files(s) to current cue "
                             "as there are not enough available players when inserting from "
                             "player %1 onwards.\n\nDo you wish to continue anyway?")
                  .arg(first);
        if (showMessage(PromptIcon::Warning, kTitle, text, PromptButtons::YesNo, 0)
            != PromptAnswer::Yes)
            return;
        // With 64 players and a first player of 62, three files fit (62, 63, 64). The occupied
        // check is then repeated for that smaller range.
        count = std::max(0, services.playerCount - first + 1);
        list = occupied(count);
    }
    if (!list.isEmpty()) {
        const QString text
            = QStringLiteral("Target player(s) contain data. Overwrite?\n\nAffected Players: ")
            + list;
        if (showMessage(PromptIcon::Warning, kTitle, text, PromptButtons::YesNo, 0)
            != PromptAnswer::Yes)
            return;
    }
    for (int i = 0; i < count && i < m_paths.size(); ++i) {
        const int player = first + i;
        QString path = m_paths[i];
        if (path.isEmpty()) {
            showMessage(PromptIcon::Critical, QStringLiteral("Add Audio File"),
                        QStringLiteral("Unable to retrieve filepath for file "), PromptButtons::Ok,
                        0);
            // The player number follows i, so a skipped file leaves its player untouched and later
            // files keep their places.
            continue;
        }
        QString name = FileOperations::fileNameOf(path);
        if (services.addFileToCue)
            services.addFileToCue(player, cue, name, path,
                                  int(int64_t(startPx) * TimelineGeometry::kMsPerPixel));
        // Asked after the add, because the add may be what gives the cue its column.
        if (services.columnOf)
            m_model.setShownColumn(services.columnOf(cue));
        m_model.wavPlayerDataChanged(player);
    }
}

void TrackDropHandler::dropClipOnTrack(int target, int dragged)
{
    const TimelineTrack *t = m_model.track(target);
    if (target == dragged || !t || t->hasData)
        return;
    // Read before the drag is finished, so the choice does not depend on what finishing does to
    // the editor's state.
    const int mode = m_editor.trackDragMode();
    m_editor.playerDragFinished();
    if (mode == ClipEditor::kShift)
        m_commands.movePlayer(dragged, target);
    else if (mode == ClipEditor::kAlt)
        m_commands.copyPlayer(dragged, target);
}

} // namespace kvx
