#pragma once
// The fixed lists of the MSC editor: command formats, MSC and MMC commands, and the
// 128-row value lists. Events store row indexes into these, so their order is part of
// the show file's meaning. Pure data; any thread.
#include <QString>
#include <QStringList>

namespace kvx::msc {

inline constexpr int kCommandFormatRows = 64;
inline constexpr int kMscCommandRows = 27;
inline constexpr int kMmcCommandRows = 12;
inline constexpr int kValueRows = 128;
inline constexpr int kMmcLocateRow = 11;

// Row numbers of the MSC command list that decide a message's data.
enum MscCommandRow {
    Reserved = 0,
    Go = 1,
    Stop = 2,
    Resume = 3,
    TimedGo = 4,
    Load = 5,
    Set = 6,
    Fire = 7,
    AllOff = 8,
    Restore = 9,
    Reset = 10,
    GoOff = 11,
    GoJamClock = 12,
    SetClock = 20,
    OpenCuePath = 25,
    CloseCuePath = 26,
};

const QStringList &mscCommandFormatNames();
const QStringList &mscCommandNames();
const QStringList &mmcCommandNames();
// "00" .. "7F".
const QStringList &valueRowNames();

// A separator row ("--  -------") of the command-format list.
bool isSeparatorRow(const QString &rowText);
// The byte a list row stands for: its first two characters read as hex.
int rowByte(const QString &rowText);
// "01  GO" -> "GO": the row text without its hex code and two blanks.
QString commandName(const QString &rowText);

// The fields an MSC command uses: which groups of the MSC page are live.
enum class CueFields { None, All, ListOnly, PathOnly };
struct CommandFieldUse
{
    bool hex = false;
    CueFields cue = CueFields::None;
    bool setLists = false;
    bool macro = false;
    bool time = false;
};
// Field use of MSC command row `row`; nullopt-like all-false for rows outside 0..26.
CommandFieldUse fieldUse(int row);

} // namespace kvx::msc
