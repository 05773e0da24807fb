/*
 * Turns a player's entry and live state into the texts, colours, icon code and progress of one
 * overview row. fillRow() sets up the row for its current state: playing, waiting or idle.
 * tickRow() then advances a playing row's time, position and bar, and rewrites its text during a
 * stepped fade. For a playing row fillRow() leaves time and progress alone, so they hold old
 * values until the next tick.
 */
#include "audio/overview/overview_row.h"

#include "audio/control/player_entry.h"
#include "audio/engine/player_state.h"
#include "show/conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kvx::overview {

namespace {

constexpr uint32_t kBlack = 0;
constexpr uint32_t kRed = overviewRgb(255, 0, 0);
constexpr uint32_t kGrey = overviewRgb(127, 127, 127);

QString lengthText(int minutes, int seconds)
{
    return conversions::twoDigits(minutes) + QLatin1Char(':') + conversions::twoDigits(seconds);
}

// The entry's action as the idle row shows it: its text and time text.
void actionTexts(OverviewRow &row, const PlayerEntry &entry)
{
    struct Action
    {
        const char *text;
        bool timed; // the fade time follows the text and stands in the Progress column
    };
    // Indexed by entry.action. Slot 0 only keeps the numbering aligned, and the range check below
    // must grow with the table.
    static constexpr Action kActions[] = {
        { "", false },          { "STOP", false },      { "FADE", true },
        { "PAUSE", false },     { "RESUME", false },    { "CANCEL LOOP", false },
        { "GRP FADE", true },   { "GRP X-FADE", true }, { "ALL FADE", true },
        { "ALL X-FADE", true }, { "DUCK18", true },     { "UN-DUCK", true },
    };
    // Reached with 0 when the entry has no file name. This also resets the icon code that
    // fillRow() has already set, so an unknown action such as 12 leaves a blank row without an
    // icon.
    const int a = entry.action;
    if (a < 1 || a > 11) {
        row.entryText.clear();
        row.iconCode = 0;
        row.timeText = QStringLiteral("00:00 / 00:00");
        return;
    }
    const QString name = QString::fromLatin1(kActions[a].text);
    if (!kActions[a].timed) {
        row.entryText = QStringLiteral("-- ") + name + QStringLiteral(" --");
        row.timeText = QStringLiteral("00:00 / 00:00");
        return;
    }
    // Action 2 with a fade time of 2.5 gives "-- FADE: 2.5s --" in the text and "2.5s" as the
    // time.
    const QString t = fadeTimeText(entry.fadeTime());
    row.entryText
        = QStringLiteral("-- ") + name + QStringLiteral(": ") + t + QStringLiteral("s --");
    row.timeText = t + QLatin1Char('s');
}

} // namespace

QString fadeTimeText(float seconds)
{
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return QString::fromLatin1(buffer, int(r.ptr - buffer));
}

// Codes are the action plus one, with 1 for a plain file. The default covers 3 and 7 to 12, the
// fades and ducks.
QString iconKey(int iconCode)
{
    switch (iconCode) {
    case 0:
        return {};
    case 1:
        return QStringLiteral("PLAY");
    case 2:
        return QStringLiteral("STOP");
    case 4:
        return QStringLiteral("PAUSE");
    case 5:
        return QStringLiteral("RESUME");
    case 6:
        return QStringLiteral("LOOP");
    default:
        return QStringLiteral("FADE");
    }
}

void fillRow(OverviewRow &row, const PlayerEntry &entry, const PlayerState &state, bool countdown,
             bool darkTheme, uint32_t themeText)
{
    // The theme's text colour counts only in the dark theme; otherwise the text is black.
    const uint32_t text = darkTheme ? themeText : kBlack;
    row.iconCode = entry.filePath.isEmpty() && entry.action == 0 ? 0 : entry.action + 1;
    row.active = false;
    // The order of the tests decides which label wins: a player that is both paused and fading
    // shows [PAUSED], and a looping one that fades shows [FADING].
    if (state.playing) {
        row.active = true;
        row.textColour = text;
        row.barTextColour = kBlack;
        row.barColour = kLightGreen;
        if (state.paused) {
            row.barColour = overviewRgb(255, 255, 128);
            row.entryText = state.fileName + QStringLiteral(" [PAUSED]");
        } else if (state.fading) {
            row.textColour = row.barTextColour = kRed;
            row.entryText = state.fileName + QStringLiteral(" [FADING]");
        } else if (state.repeatWhole) {
            row.entryText = state.fileName + QStringLiteral(" [LOOPING]");
        } else {
            row.entryText = state.fileName + QStringLiteral(" [PLAYING]");
        }
    } else if (state.waiting) {
        // The time text is not touched here, so a waiting row keeps the one it had.
        row.progress = 0;
        row.textColour = darkTheme ? overviewRgb(0, 255, 255) : overviewRgb(0, 0, 255);
        row.barTextColour = kBlack;
        row.barColour = kLightGreen;
        row.entryText = state.fileName + QStringLiteral(" [WAITING]");
    } else {
        row.progress = 0;
        row.textColour = text;
        if (!entry.fileName.isEmpty() && entry.action == 0) {
            row.entryText = entry.fileName;
            if (entry.loopAll)
                row.entryText += QStringLiteral(" [LOOP]");
            // A file of 12 minutes 34 seconds shows "-12:34" when counting down and "00:00 /
            // 12:34" otherwise.
            const QString length = lengthText(entry.lengthMinutes, entry.lengthSeconds);
            row.timeText
                = countdown ? QLatin1Char('-') + length : QStringLiteral("00:00 / ") + length;
        } else {
            actionTexts(row, entry);
        }
    }
    // Comes after the state branches so that grey replaces whatever colour they chose and the
    // suffix lands at the end of the text.
    if (entry.disabled == -1) {
        row.textColour = kGrey;
        row.entryText += QStringLiteral(" [DISABLED]");
    }
    row.cellText = row.entryText;
}

// Elapsed is in frames. At 48000 frames a second, 96000 elapsed of 480000 leaves 384000, so the
// countdown shows 8 seconds. An empty result is passed on without sign or total, which lets
// tickRow() recognise it.
QString playingTimeText(const PlayerState &state, double elapsed, bool countdown)
{
    if (countdown) {
        const QString left = conversions::formatMinSec(double(state.lengthFrames) - elapsed,
                                                       double(state.sampleRate));
        return left.isEmpty() ? left : QLatin1Char('-') + left;
    }
    const QString done = conversions::formatMinSec(elapsed, double(state.sampleRate));
    return done.isEmpty()
        ? done
        : done + QStringLiteral(" / ") + lengthText(state.lengthMinutes, state.lengthSeconds);
}

void tickRow(OverviewRow &row, const PlayerState &state, double positionFrames, bool countdown)
{
    // While the row is seeking, its time, position and bar stay as they are.
    if (!state.playing || row.seeking)
        return;
    // The step count is a divisor below, so a fade without steps keeps fillRow()'s plain [FADING].
    if (state.fading && state.fadeSteps > 0) {
        // 5 of 40 steps is 12.5 percent, which lrint rounds to the even 12 in the default rounding
        // mode. Counts beyond the total stay at 100.
        const float percent
            = std::min(100.0f, float(state.fadeStepCount) / float(state.fadeSteps) * 100.0f);
        // "##": nothing at all for 0.
        const long whole = std::lrint(percent);
        row.entryText = state.fileName + QStringLiteral(" [FADING ")
            + (whole == 0 ? QString() : QString::number(whole)) + QStringLiteral("%]");
    }
    // Time runs from the player's start point, not from the beginning of the file.
    const double elapsed = positionFrames - double(state.startFrames);
    // A rate of 0 leaves the time as it stood.
    const QString time = playingTimeText(state, elapsed, countdown);
    if (!time.isEmpty())
        row.timeText = time;
    row.lengthFrames = state.lengthFrames;
    // Clamped before the cast because converting a double outside the int32 range is undefined.
    row.positionFrames = int32_t(std::clamp(std::nearbyint(elapsed), -2147483648.0, 2147483647.0));
    // A whole-file loop always shows a full bar. A length of 0 with a position of 0 or more also
    // ends here, before the division. Otherwise 96000 of 480000 gives 0.2, and a position before
    // the start gives 0.
    if (state.repeatWhole || row.positionFrames >= row.lengthFrames)
        row.progress = 1;
    else
        row.progress = std::max(0.0f, float(row.positionFrames) / float(row.lengthFrames));
    // From the first tick the cell text holds the progress fraction, such as "0.2", in place of
    // the entry text fillRow() copied there.
    row.cellText = QString::number(double(row.progress));
}

} // namespace kvx::overview
