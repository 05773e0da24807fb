#pragma once
// The text of every event a cue fires, one line per event, by kind: the trigger, the
// legacy media player, the audio players, MIDI, MSC/MMC/SysEx, sequences, serial and
// network messages and system commands. One builder per kind serves the expanded view's
// rows and both cue-sheet reports; where their texts differ the form says so. Reads the
// show only; the tables of higher modules arrive through the sources. UI thread.
#include "cuelist/cue_record.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace kvx {

struct ShowData;

enum class EventKind { Trigger, MediaPlayer, Audio, Midi, Msc, Sequence, Serial, Command };

// Who reads the lines. The view's full build and its single-cue rebuild differ in one MIDI
// text; the reports spell a few texts their own way and the text file leaves out the
// serial message.
enum class EventTextForm { Rows, Rebuild, TextReport, PrintedReport };

struct CueEventSources
{
    const ShowData *show = nullptr;
    bool audioEngineRunning = false;
    bool darkTheme = false;
    bool usePlayerNames = false;
    int cuePC0 = 0;
    QLocale locale = QLocale::c();
    // Where a player's entry in a column is routed ("FOH"); empty text when unset.
    std::function<QString(int player, int column)> routingText;
    // The display text of event `event` of command slot `slot`.
    std::function<QString(int slot, int event)> commandName;
    // Note names 0..127 ("C3" for 60); a number outside is written as a number.
    QStringList noteNames;
    // "01  GO" style rows of the MSC and MMC command lists.
    QStringList mscCommandNames;
    QStringList mmcCommandNames;
};

struct EventLine
{
    EventKind kind = EventKind::Trigger;
    int ordinal = 0; // player number, chain position from 0, or event number from 1
    QString text;
    QString link; // "AUTO" on an audio line whose player fires the next cue
    uint32_t colour = 0; // 0xRRGGBB
    bool linkColoured = false; // the Link cell takes the colour too
    QString key; // unique within the list: "DS3:12", "MID0:12", "TRIG12"
};

namespace eventcolour {
inline constexpr uint32_t kTrigger = 0xFF0000;
inline constexpr uint32_t kMediaPlayer = 0x808000;
inline constexpr uint32_t kAudio = 0x0000FF;
inline constexpr uint32_t kAudioDark = 0x00FFFF;
inline constexpr uint32_t kMidi = 0xC000C0;
inline constexpr uint32_t kMsc = 0xFF80FF;
inline constexpr uint32_t kSequence = 0xFF00FF;
inline constexpr uint32_t kSerial = 0x008000;
inline constexpr uint32_t kCommand = 0xFF8000;
inline constexpr uint32_t kPale = 0x96C8FF; // GO passes over it, or it cannot play
} // namespace eventcolour

// Appends the lines of cue `cueIndex` in the list's order of kinds. A chain that leads
// outside its array or back on itself ends there; an index outside an array is skipped.
void appendCueEventLines(const CueEventSources &src, const CueRecord &cue, int cueIndex,
                         EventTextForm form, std::vector<EventLine> &out);

// Where player `player`'s entry in `column` plays, in short: the bus name, "Mono <n>",
// "Multi", or "OUT" when the routing names nothing the show has.
QString audioRoutingText(const ShowData &show, int column, int player);

// Texts shared with the reports' cue lines.
namespace eventtext {
// Seconds in their shortest form with the locale's separator: 5, 2.5, 0.
QString seconds(float value, const QLocale &locale);
// A level with one decimal, halves away from zero: -6.0, -100.0.
QString level(float value, const QLocale &locale);
QString trigger(const CueRecord &cue, int cuePC0);
} // namespace eventtext

} // namespace kvx
