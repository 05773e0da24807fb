#pragma once
// The import of audio files dropped on a cue: which player of the target cue each file goes
// to (the cue's own entries stay, keyword rules with player ranges first, the narrowest
// range first, then free players), and the placing of the files through AudioFileAdder,
// at once or after the review window. UI thread only.
#include "show/audio_file_types.h"
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace kvx {

class AudioFileAdder;
struct ShowData;

// One dropped file (element 0 of the list is not used).
struct ImportFile
{
    QString path;
    int16_t matched = 0; // -1/0
    int16_t hasRange = 0; // -1/0
    int16_t rangeFirst = 0;
    int16_t rangeLast = 0;
    int16_t rangeSize = 0;
    int16_t ruleIndex = 0;
    int16_t placed = 0; // -1/0
    QString problem; // why the file has no player
    int16_t routingType = 0;
    int16_t patch = 0;
};

// What the import would put on one player of the target cue (element 0 not used).
struct ImportPlayerSlot
{
    int16_t isAction = 0; // -1/0
    int16_t occupied = 0; // -1/0: the cue's own entry, never changed by the import
    int16_t reserved = 0; // -1/0: inside a keyword rule's player range
    int16_t fileIndex = 0;
    QString fileName;
    QString path; // empty = nothing on the player
    int16_t routingType = 0;
    int16_t patch = 0;
};

class DroppedImport
{
public:
    DroppedImport(ShowData &show, AudioFileAdder &adder, int playerCount);

    // audioSystem.importDroppedFiles for a drop on `targetCue` (the cue list has made the
    // new cue of drop mode 2 already). True when at least one file was placed.
    bool importDroppedFiles(const QStringList &files, int targetCue, int dropMode, int shiftState);

    void reanalyseImport() { assignFilesToPlayers(); }
    void assignFilesToPlayers();
    void sortImportFiles();
    void markReservedRanges();
    int findFreeImportPlayer(int startPlayer) const;
    // Opens the review window or imports at once; true when files were placed.
    bool showImportWindowIfNeeded();
    // declarations.importPendingFiles: every placed file onto its player of the target cue;
    // the number of files placed.
    int importPendingFiles();
    QString actionName(int player, int column) const;

    // The review window (winDropImport.showImportLayout). Without one the files with a
    // player are placed at once and the operator is told which found none.
    std::function<void()> showImportLayout;

    // Import options, reset to these at every drop.
    int16_t importStartPlayer = 1;
    int16_t importIgnoreKeywords = 0;
    int16_t importReservePlayers = 0;
    int16_t importRouteAllByDefault = 0;
    int16_t importUseAnyPlayer = 0;

    // The latest drop.
    std::vector<ImportFile> importFiles;
    std::vector<ImportPlayerSlot> importPlayerTable;
    int importUnplacedCount = 0;
    int dropTargetCue = 0;
    int importDropMode = 0;
    int dropShiftState = 0;

private:
    void placeOn(int player, int fileIndex, int routingType, int patch);

    ShowData &m_show;
    AudioFileAdder &m_adder;
    int m_playerCount;
};

// The program's one, over showData() and audioFileAdder(), for 64 players.
DroppedImport &droppedImport();

} // namespace kvx
