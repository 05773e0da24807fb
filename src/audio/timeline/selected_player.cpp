/*
 * Turns the model's track and its entry into the panel's texts, and typed fade times back into the
 * entry and the track's fade pixels. The class holds no state: what applyFades writes is what the
 * next call of texts reads.
 */
#include "audio/timeline/selected_player.h"

#include "audio/control/player_entry.h"
#include "audio/timeline/timeline_model.h"
#include "show/conversions.h"

#include <algorithm>
#include <cmath>

namespace kvx {

// `filled` keeps its default of false, which marks the panel as empty.
SelectedPlayerTexts SelectedPlayer::emptyTexts()
{
    const QString none = QStringLiteral("--:--.--");
    SelectedPlayerTexts s;
    s.fileName = QStringLiteral("<No File Selected>");
    s.trimStart = QStringLiteral("Trim Start: ") + none;
    s.trimEnd = QStringLiteral("Trim End: ") + none;
    s.loopIn = QStringLiteral("Loop In: ") + none;
    s.loopOut = QStringLiteral("Loop Out: ") + none;
    s.playCount = QStringLiteral("Loop Play Count: 0");
    s.totalLength = QStringLiteral("Total Play Length: ") + none;
    s.fadeIn = s.fadeOut = QStringLiteral("--");
    return s;
}

SelectedPlayerTexts SelectedPlayer::texts(TimelineModel &model, int track)
{
    const TimelineTrack *t = model.track(track);
    if (!t || !t->hasData)
        return emptyTexts();
    SelectedPlayerTexts s;
    s.filled = true;
    // A name of 30 characters is shown whole; one of 31 is cut to 27 plus three dots, which makes
    // 30 again. The "[n] " prefix comes on top of that.
    const QString name = t->fileName.size() > kNameLimit
        ? t->fileName.left(kNameCut) + QStringLiteral("...")
        : t->fileName;
    s.fileName = QStringLiteral("[%1] ").arg(track) + name;
    // Markers, loop points and length are all counted in frames, so the track's own sample rate
    // turns them into time.
    const auto time = [t](double frames) {
        return conversions::formatMinSecHundredths(frames, t->sampleRate);
    };
    s.trimStart = QStringLiteral("Trim Start: ") + time(t->startMarker);
    s.trimEnd = QStringLiteral("Trim End: ") + time(t->endMarker);
    s.loopIn = QStringLiteral("Loop In: ") + time(t->loopStart);
    s.loopOut = QStringLiteral("Loop Out: ") + time(t->loopEnd);
    s.playCount = QStringLiteral("Loop Play Count: ") + QString::number(t->loopPasses);
    s.totalLength = QStringLiteral("Total Play Length: ") + time(double(t->lengthSamples));
    const PlayerEntry &e = model.shownEntry(track);
    s.fadeIn = QString::number(e.fadeTime());
    s.fadeOut = QString::number(e.fadeOutTime);
    return s;
}

bool SelectedPlayer::keyAccepted(QChar c)
{
    // Character 8 is Backspace; without it a typed digit could not be taken back.
    return c == QChar(8) || c == QLatin1Char('.')
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Collects digits and at most one point, then converts that part alone: "2.5s" gives 2.5 and "1,5"
// gives 1. A minus sign ends the scan at once, so "-3" gives 0, as do an empty text and a lone
// ".".
double SelectedPlayer::leadingNumber(const QString &text)
{
    qsizetype end = 0;
    bool point = false;
    while (end < text.size()) {
        const QChar c = text[end];
        if (c == QLatin1Char('.') && !point)
            point = true;
        else if (!c.isDigit())
            break;
        ++end;
    }
    bool ok = false;
    const double v = text.left(end).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

bool SelectedPlayer::applyFades(TimelineModel &model, int track, const QString &fadeIn,
                                const QString &fadeOut)
{
    TimelineTrack *t = model.track(track);
    if (!t || !model.cueShown())
        return false;
    // A time longer than the clip can neither be heard nor become a pixel count.
    const double clipSeconds
        = std::max(0.0, double(t->drawWidth) * TimelineGeometry::kMsPerPixel / 1000.0);
    const auto limited = [clipSeconds](const QString &text) {
        return float(std::clamp(leadingNumber(text), 0.0, clipSeconds));
    };
    PlayerEntry &e = model.shownEntry(track);
    e.fadeTime() = limited(fadeIn);
    e.fadeOutTime = limited(fadeOut);
    // Pixels per second, the inverse of the scale used for clipSeconds.
    const double perPx = 1000.0 / TimelineGeometry::kMsPerPixel;
    // Both marks are pixels from the clip's left edge, worked out from the limited values just
    // stored and not from the typed text. The fade-out counts back from the right edge: a clip 400
    // pixels wide with a fade-out of 50 pixels starts it at 350.
    t->fadeInEnd = TimelineGeometry::nearest(double(e.fadeTime()) * perPx);
    t->fadeOutStart = t->drawWidth - TimelineGeometry::nearest(double(e.fadeOutTime) * perPx);
    return true;
}

} // namespace kvx
