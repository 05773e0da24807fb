/*
 * A path that names a CD drive or a .cue image is turned into the path of one of its tracks.
 * chooseCdTrack() opens the disc, lists the tracks with their lengths, asks for one, and reads the
 * track number back out of the text of the answer with CdTrackDecoder::parse().
 */
#include "audio/cdplayer/cd_track_choice.h"

#include "audio/cdplayer/cd_disc.h"
#include "audio/cdplayer/cd_track_decoder.h"
#include "platform/ui/prompter.h"

#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace kvx {

namespace {

// Two digits at least, zero filled: 7 gives "Track07.cda", a form that CdTrackDecoder::parse()
// accepts.
QString trackName(int track)
{
    return QStringLiteral("Track%1.cda").arg(track, 2, 10, QLatin1Char('0'));
}

} // namespace

bool isCdSource(const QString &path)
{
    if (path.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive))
        return QFileInfo(path).isFile();
    struct stat st;
    // stat() follows symbolic links, so a link such as /dev/cdrom counts as the block device it
    // leads to.
    return !path.isEmpty() && ::stat(path.toLocal8Bit().constData(), &st) == 0
        && S_ISBLK(st.st_mode);
}

QString chooseCdTrack(const QString &path)
{
    if (!isCdSource(path))
        return path;
    const std::shared_ptr<CdDisc> disc = CdDisc::open(path);
    if (!disc || disc->tracks() < 1)
        return path;
    TextInputRequest request;
    request.title = QStringLiteral("Compact Disc Audio track");
    request.prompt = QStringLiteral("Track of %1 to load:").arg(QFileInfo(path).fileName());
    for (int t = 1; t <= disc->tracks(); ++t) {
        const int seconds = disc->sectorCount(t) / CdDisc::kSectorsPerSecond;
        request.items << QStringLiteral("%1   %2:%3")
                             .arg(trackName(t))
                             .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    request.defaultText = request.items.constFirst();
    const std::optional<QString> chosen = prompter().textInput(request);
    if (!chosen)
        return {};
    // The track's name leads the entry chosen.
    const QString name = chosen->section(QLatin1Char(' '), 0, 0);
    QString source;
    int track = 0;
    // The entry is checked as text, so one that is no track name or lies past the last track
    // counts as cancelled.
    if (!CdTrackDecoder::parse(name, source, track) || track > disc->tracks())
        return {};
    return path + QLatin1Char('/') + trackName(track);
}

} // namespace kvx
