/*
 * Spreads dropped files over the players of a cue and hands them to the audio file adder.
 * importDroppedFiles() matches each file to a keyword rule, sorts the files, resets the options,
 * assigns players and then either opens the review window or imports at once. The assignment lives
 * in importPlayerTable and importFiles, both counted from 1, with slots pointing to files by
 * index; the review window edits the same tables before importPendingFiles() reads them. Flags are
 * -1 for set and 0 for clear.
 */
#include "audio/setup/dropped_import.h"

#include "audio/setup/add_audio_file.h"
#include "platform/ui/prompter.h"
#include "show/file_operations.h"
#include "show/show_data.h"

namespace kvx {

DroppedImport &droppedImport()
{
    // Built on the first call and kept for the rest of the run, so the tables and options of a
    // drop are still there when the review window works on them.
    static DroppedImport import(showData(), audioFileAdder(), kShowPlayers);
    return import;
}

DroppedImport::DroppedImport(ShowData &show, AudioFileAdder &adder, int playerCount)
    : m_show(show)
    , m_adder(adder)
    , m_playerCount(std::clamp(playerCount, 0, kShowPlayers))
{
}

// Gives an empty text for no action and for numbers beyond the table; action 3 gives "{PAUSE}".
QString DroppedImport::actionName(int player, int column) const
{
    static const char *const names[]
        = { "",           "{STOP}",       "{FADE}",     "{PAUSE}",      "{RESUME}", "{CANCEL LOOP}",
            "{GRP FADE}", "{GRP X-FADE}", "{ALL FADE}", "{ALL X-FADE}", "{DUCK18}", "{UN-DUCK}" };
    const int action = m_show.playerEntries.at(player, column).action;
    return action >= 1 && action <= 11 ? QLatin1String(names[action]) : QString();
}

bool DroppedImport::importDroppedFiles(const QStringList &files, int targetCue, int dropMode,
                                       int shiftState)
{
    // One element more than there are files, because element 0 is unused. Replacing the whole list
    // also drops the state of the previous drop.
    importFiles.assign(size_t(files.size()) + 1, ImportFile {});
    for (int i = 1; i <= files.size(); ++i) {
        ImportFile &f = importFiles[size_t(i)];
        f.path = files[i - 1];
        const int r = matchKeywordRule(m_show.keywordRules, f.path);
        if (r <= 0)
            continue;
        const KeywordRule &rule = m_show.keywordRules[size_t(r)];
        f.matched = -1;
        f.ruleIndex = int16_t(r);
        f.routingType = rule.routingType;
        f.patch = rule.patch;
        // A rule without a first player sets the routing only. Otherwise both ends belong to the
        // range, so players 5 to 8 give a size of 4.
        if (rule.playerFrom != 0) {
            f.hasRange = -1;
            f.rangeFirst = rule.playerFrom;
            f.rangeLast = rule.playerTo;
            f.rangeSize = int16_t(rule.playerTo - rule.playerFrom + 1);
        }
    }
    dropTargetCue = targetCue;
    importDropMode = dropMode;
    dropShiftState = shiftState;
    // Must run before the assignment: slots store a file's index, and sorting later would make
    // them point to other files.
    sortImportFiles();
    importStartPlayer = 1;
    // Each drop starts with the options off.
    importIgnoreKeywords = importReservePlayers = importRouteAllByDefault = importUseAnyPlayer = 0;
    assignFilesToPlayers();
    return showImportWindowIfNeeded();
}

// Puts files with a range first, narrowest range first, then the others in drop order. With ranges
// 1 to 4 and 1 to 1, the wide one would take player 1 if it went first and leave the other without
// a place.
void DroppedImport::sortImportFiles()
{
    std::vector<ImportFile> work;
    for (size_t i = 1; i < importFiles.size(); ++i)
        if (importFiles[i].hasRange)
            work.push_back(importFiles[i]);
    // A stable sort: equal ranges keep their drop order, as the swap-neighbours sort did.
    std::stable_sort(work.begin(), work.end(), [](const ImportFile &a, const ImportFile &b) {
        return a.rangeSize < b.rangeSize;
    });
    for (size_t i = 1; i < importFiles.size(); ++i)
        if (!importFiles[i].hasRange)
            work.push_back(importFiles[i]);
    // Every file was collected exactly once, so the result fits back behind element 0.
    std::copy(work.begin(), work.end(), importFiles.begin() + 1);
}

// Marks the range of every rule, whether or not a dropped file matched it. The marks hold players
// back only when importReservePlayers is set. On a table of 8 players, a rule for 6 to 12 marks 6,
// 7 and 8.
void DroppedImport::markReservedRanges()
{
    for (size_t r = 1; r < m_show.keywordRules.size(); ++r) {
        const KeywordRule &rule = m_show.keywordRules[r];
        if (rule.playerFrom == 0)
            continue;
        // Players outside the table are left out.
        for (int p = std::max<int>(rule.playerFrom, 1);
             p <= std::min<int>(rule.playerTo, m_playerCount); ++p)
            importPlayerTable[size_t(p)].reserved = -1;
    }
}

// Returns the lowest free player from startPlayer upwards, or 0 when there is none; players below
// the start are not tried.
int DroppedImport::findFreeImportPlayer(int startPlayer) const
{
    for (int p = std::max(startPlayer, 1); p <= m_playerCount; ++p) {
        const ImportPlayerSlot &s = importPlayerTable[size_t(p)];
        if (s.path.isEmpty() && !s.occupied && !(s.reserved && importReservePlayers))
            return p;
    }
    return 0;
}

// Overwrites the slot without checking that it is free, and leaves the problem text and the
// unplaced count to the caller. The routing goes to the slot, not to the file.
void DroppedImport::placeOn(int player, int fileIndex, int routingType, int patch)
{
    ImportPlayerSlot &s = importPlayerTable[size_t(player)];
    ImportFile &f = importFiles[size_t(fileIndex)];
    s.path = f.path;
    s.fileName = FileOperations::fileNameOf(f.path);
    s.fileIndex = int16_t(fileIndex);
    s.routingType = int16_t(routingType);
    s.patch = int16_t(patch);
    f.placed = -1;
}

// Builds the whole assignment anew, so it can be run again after an option changes, at the cost of
// edits made by hand. The cue's own entries are entered first, then files go into their rule's
// range, and what remains goes to any free player. At the end importUnplacedCount is the number of
// files without a player.
void DroppedImport::assignFilesToPlayers()
{
    for (ImportFile &f : importFiles) {
        f.problem.clear();
        f.placed = 0;
    }
    importUnplacedCount = 0;
    importPlayerTable.assign(size_t(m_playerCount) + 1, ImportPlayerSlot {});
    markReservedRanges();

    // The target cue's own entries keep their players.
    const int column = dropTargetCue > 0 && size_t(dropTargetCue) < m_show.cueArray.size()
        ? m_show.cueArray[size_t(dropTargetCue)].playerColumn
        : 0;
    // Column 0 means there is no target cue or it has no entries, and every player starts out
    // free.
    for (int p = 1; column != 0 && p <= m_playerCount; ++p) {
        const PlayerEntry &e = m_show.playerEntries.at(p, column);
        ImportPlayerSlot &s = importPlayerTable[size_t(p)];
        if (!e.fileName.isEmpty() && e.action == 0) {
            s.occupied = -1;
            s.isAction = 0;
            s.path = e.filePath;
            s.fileName = FileOperations::fileNameOf(e.filePath);
        } else if (e.action > 0) {
            s.occupied = -1;
            s.isAction = -1;
            // The action's name also stands in as the path, so the row has something to show.
            s.path = s.fileName = actionName(p, column);
        }
    }

    if (!importIgnoreKeywords) {
        for (size_t i = 1; i < importFiles.size(); ++i) {
            ImportFile &f = importFiles[i];
            if (!f.hasRange)
                continue;
            int chosen = 0;
            for (int p = std::max<int>(f.rangeFirst, 1);
                 p <= std::min<int>(f.rangeLast, m_playerCount) && chosen == 0; ++p) {
                // Reserved players are accepted here, since the reservation exists for files that
                // match a rule.
                const ImportPlayerSlot &s = importPlayerTable[size_t(p)];
                if (!s.occupied && s.path.isEmpty())
                    chosen = p;
            }
            if (chosen) {
                placeOn(chosen, int(i), f.routingType, f.patch);
                continue;
            }
            const QString name = FileOperations::fileNameOf(f.path);
            f.problem = QStringLiteral("No available players found for matched file ") + name
                + (f.rangeSize == 1
                       ? QStringLiteral(" (Specified target: Player %1)").arg(f.rangeFirst)
                       : QStringLiteral(" (Specified range: Player %1 to Player %2)")
                             .arg(f.rangeFirst)
                             .arg(f.rangeLast));
            ++importUnplacedCount;
        }
    }

    for (size_t i = 1; i < importFiles.size(); ++i) {
        ImportFile &f = importFiles[i];
        // Files placed in their range above are not taken again.
        if (f.hasRange && !importIgnoreKeywords && (f.placed || !importUseAnyPlayer))
            continue;
        const int p = findFreeImportPlayer(importStartPlayer);
        if (p < 1) {
            // A problem left by the first pass means the file is already counted, so only its text
            // is replaced.
            if (f.problem.isEmpty())
                ++importUnplacedCount;
            f.problem = QStringLiteral("No available player found for file ")
                + FileOperations::fileNameOf(f.path);
            continue;
        }
        int type = 0;
        int patch = 1;
        // A matched file keeps its rule's routing on whichever player it lands. Others get bus 1,
        // or the player's default routing when that option is set.
        if (f.matched) {
            type = f.routingType;
            patch = f.patch;
        } else if (importRouteAllByDefault && size_t(p) < m_show.defaultRouting.size()) {
            type = m_show.defaultRouting[size_t(p)].routingType;
            patch = m_show.defaultRouting[size_t(p)].patch;
        }
        placeOn(p, int(i), type, patch);
        // The file failed in its range but has now found a player, so its earlier count is taken
        // back: one failure gives 1, and placing it here returns to 0.
        if (!f.problem.isEmpty()) {
            f.problem.clear();
            --importUnplacedCount;
        }
    }
}

// Returns true only when files were placed on the cue at once; with the review window open the
// import is still to come, so the answer is false.
bool DroppedImport::showImportWindowIfNeeded()
{
    const int dropped = int(importFiles.size()) - 1;
    // The setting to hide the window covers only drops of several files that all found a player.
    // Files left over or a shift state of 2 ask for the review regardless.
    const bool review = dropShiftState == 2 || importUnplacedCount > 0
        || (dropped > 1 && (importDropMode == 1 || importDropMode == 2)
            && m_show.importHideDialog != -1);
    if (review && showImportLayout) {
        showImportLayout();
        return false;
    }
    // The placed files are imported before the message about the others appears.
    const bool placed = importPendingFiles() > 0;
    if (importUnplacedCount > 0) {
        // No review window to place them by hand: say which files were left out.
        QStringList problems;
        for (size_t i = 1; i < importFiles.size(); ++i)
            if (!importFiles[i].problem.isEmpty())
                problems << importFiles[i].problem;
        showMessage(PromptIcon::Warning, QStringLiteral("KVX Explorer Operation"),
                    problems.join(QStringLiteral("\r\n")));
    }
    return placed;
}

// Returns how many files the adder accepted, which may be fewer than were assigned. The slots are
// not cleared, so another call hands over the same files again.
int DroppedImport::importPendingFiles()
{
    int placed = 0;
    for (int p = 1; p <= m_playerCount && p < int(importPlayerTable.size()); ++p) {
        ImportPlayerSlot &s = importPlayerTable[size_t(p)];
        // An occupied slot shows what the cue already holds and must not be added to it again.
        if (s.path.isEmpty() || s.occupied)
            continue;
        QString name = s.fileName;
        QString path = s.path;
        if (m_adder.addFileToCue(p, dropTargetCue, name, path, 0, true, s.routingType, s.patch) > 0)
            ++placed;
    }
    return placed;
}

} // namespace kvx
