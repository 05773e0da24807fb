/*
 * Collects the files that a show's cues use, copies or converts them into folders, and writes the
 * resulting paths back into the show. buildPlan walks the running order to make the plan; run
 * passes its entries to handle, which leaves out, adopts, copies or converts a file and records
 * the outcome in the entry; applyCopiedPaths then acts on those outcomes. An empty newPath means
 * that the show's entry stays as it was. The plan and m_failed are unlocked, so they may be read
 * only after run has returned; progress goes through atomics and one mutex. m_claimed holds paths
 * this run produced, which later entries must not overwrite.
 */
#include "media/media_copy.h"

#include "platform/registry/guarded_file_read.h"
#include "platform/registry/safe_file_save.h"
#include "show/file_operations.h"
#include "show/show_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <filesystem>
#include <sys/stat.h>

namespace kvx {

namespace {

// Each block is one cancel test; large enough that the copy runs at disk speed.
constexpr qint64 kBlock = 4 << 20;

// The first "name(n).ext" that neither exists nor was written earlier in this run.
QString freeName(const QString &path, const QStringList &claimed)
{
    if (!QFileInfo::exists(path) && !claimed.contains(path))
        return path;
    const QFileInfo info(path);
    // completeBaseName drops just the last suffix, so a taken take.1.wav leads to take.1(1).wav,
    // then take.1(2).wav.
    const QString stem = info.dir().filePath(info.completeBaseName());
    for (int n = 1; n < 32768; ++n) {
        const QString candidate = QStringLiteral("%1(%2).%3").arg(stem).arg(n).arg(info.suffix());
        if (!QFileInfo::exists(candidate) && !claimed.contains(candidate))
            return candidate;
    }
    // With numbers 1 to 32767 all taken the result is empty, which handle reports as a failure of
    // that file.
    return {};
}

// Markers count samples, so they must follow a rate change to stay at the same moment: 1000 at
// 44100 becomes 1088 at 48000 (1088.44 rounded). Zero and negative markers stay as they are. The
// arithmetic is in double because marker times rate can exceed 32 bits. The caller makes sure that
// oldRate is not zero.
void rescale(PlayerEntry &e, int32_t oldRate, int32_t newRate)
{
    for (int32_t *marker : { &e.startMarker, &e.loop1Start, &e.loop1End, &e.endMarker }) {
        if (*marker > 0)
            *marker = int32_t(std::nearbyint(double(*marker) / oldRate * newRate));
    }
}

// Player files (player > 0) and, with `events`, media-player files (player 0, the event).
template<typename Fn>
void forEachMediaFile(const ShowData &show, int playerCount, bool events, Fn fn)
{
    const auto &cues = show.cueArray;
    // The chain of nextCue comes from the show's data and could loop; the step count ends the walk
    // then, though cues in the loop are visited more than once. An index outside the array also
    // ends it.
    size_t steps = 0;
    for (int cue = cues.empty() ? NO_NEXT_CUE : 0;
         cue != NO_NEXT_CUE && cue >= 0 && size_t(cue) < cues.size() && steps <= cues.size();
         cue = cues[size_t(cue)].nextCue, ++steps) {
        const int column = cues[size_t(cue)].playerColumn;
        for (int p = 1; column != 0 && p <= playerCount; ++p) {
            if (!show.playerEntries.at(p, column).fileName.isEmpty())
                fn(cue, p, column);
        }
        // Event 0 means that the cue has none, so valid indexes start at 1. The callback gets
        // player 0 and the event index in the place of the column.
        const int event = cues[size_t(cue)].mediaPlayerEvent;
        if (events && event > 0 && size_t(event) < show.mediaEvents.size()
            && !show.mediaEvents[size_t(event)].filePath.isEmpty())
            fn(cue, 0, event);
    }
}

} // namespace

int MediaCopy::importBitDepth(int importConvertType)
{
    switch (importConvertType) {
    case 0:
        return 16;
    case 1:
        return 24;
    case 2:
    case 3:
        return 32;
    default:
        return 0;
    }
}

bool MediaCopy::needsConversion(const MediaFormat &f, const MediaCopyOptions &o)
{
    // For type 1 at 48000, a 24-bit integer WAV of 48000 needs nothing, while the same file at
    // 44100 does. Bit depth alone can't tell types 2 and 3 apart, as both are 32 bits, hence the
    // two float tests. A default MediaFormat has isWav false, so a file that could not be read
    // counts as needing conversion.
    return f.bits != importBitDepth(o.importConvertType) || f.sampleRate != o.systemRate || !f.isWav
        || (f.isFloat && o.importConvertType < 3) || (!f.isFloat && o.importConvertType == 3);
}

std::vector<PendingMediaFile> MediaCopy::buildPlan(const ShowData &show, int playerCount,
                                                   const std::function<QString(int cue)> &folderOf,
                                                   bool mediaEvents)
{
    std::vector<PendingMediaFile> plan;
    forEachMediaFile(show, playerCount, mediaEvents, [&](int cue, int player, int column) {
        PendingMediaFile p;
        // For player 0 the column argument is the event index, so the path comes from mediaEvents
        // and the index is kept in mediaEvent for applyCopiedPaths.
        p.sourcePath = player == 0 ? show.mediaEvents[size_t(column)].filePath
                                   : show.playerEntries.at(player, column).filePath;
        p.cueIndex = cue;
        p.player = player;
        p.mediaEvent = player == 0 ? column : 0;
        p.folder = folderOf(cue);
        p.destPath = p.folder + QLatin1Char('/') + FileOperations::fileNameOf(p.sourcePath);
        plan.push_back(p);
    });
    return plan;
}

void MediaCopy::applyCopiedPaths(ShowData &show, const std::vector<PendingMediaFile> &plan)
{
    for (const PendingMediaFile &p : plan) {
        // Failed, left-out and unreached entries have an empty newPath and change nothing in the
        // show.
        if (!p.newPath.isEmpty() && p.mediaEvent > 0
            && size_t(p.mediaEvent) < show.mediaEvents.size()) {
            show.mediaEvents[size_t(p.mediaEvent)].filePath = p.newPath;
            continue;
        }
        if (p.newPath.isEmpty() || p.player == 0 || p.cueIndex < 0
            || size_t(p.cueIndex) >= show.cueArray.size())
            continue;
        // The column is looked up again through the cue, since the plan does not store it; the
        // range and contains checks cover a cue or entry that is no longer there.
        const int column = show.cueArray[size_t(p.cueIndex)].playerColumn;
        if (column == 0 || !show.playerEntries.contains(p.player, column))
            continue;
        PlayerEntry &e = show.playerEntries.entry(p.player, column);
        e.filePath = p.newPath;
        e.fileName = FileOperations::fileNameOf(p.newPath);
        // Only a real change of rate moves the markers. A plain copy has equal rates, or zeros
        // when conversion was off, and an adopted file has converted false.
        if (p.converted && p.oldRate != p.newRate && p.oldRate > 0 && p.newRate > 0) {
            rescale(e, p.oldRate, p.newRate);
            e.sampleRate = p.newRate;
        }
    }
}

void MediaCopy::remapShowToFolder(ShowData &show, int playerCount, const QString &folder)
{
    const QString base = folder + QLatin1Char('/');
    forEachMediaFile(show, playerCount, false, [&](int, int player, int column) {
        PlayerEntry &e = show.playerEntries.entry(player, column);
        // The new path is built from fileName, not from the end of the old path, and nothing here
        // checks that such a file exists.
        e.filePath = base + e.fileName;
    });
    for (int cue = show.cueArray.empty() ? NO_NEXT_CUE : show.cueArray[0].nextCue, steps = 0;
         cue != NO_NEXT_CUE && cue > 0 && size_t(cue) < show.cueArray.size()
         && size_t(steps) <= show.cueArray.size();
         cue = show.cueArray[size_t(cue)].nextCue, ++steps) {
        const int event = show.cueArray[size_t(cue)].mediaPlayerEvent;
        if (event > 0 && size_t(event) < show.mediaEvents.size())
            show.mediaEvents[size_t(event)].filePath
                = base + show.mediaEvents[size_t(event)].fileName;
    }
}

bool MediaCopy::sameFile(const QString &a, const QString &b)
{
    std::error_code ec;
    // The comparison is of the files on disk, not of the spelling of the paths. An error, such as
    // a path that does not exist, counts as "not the same".
    return std::filesystem::equivalent(QFile::encodeName(a).toStdString(),
                                       QFile::encodeName(b).toStdString(), ec)
        && !ec;
}

bool MediaCopy::copyFile(const QString &source, const QString &target,
                         const std::atomic<bool> &cancel, std::atomic<int64_t> *bytes,
                         QString *error)
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const auto unreadable = [&](const QFile &in) {
        return failed(source + QStringLiteral(": ") + in.errorString()
                      + QStringLiteral(" (while reading the file)."));
    };
    const auto unwritable = [&](const SafeFileSave &out) {
        return failed(target + QStringLiteral(": ") + out.errorString());
    };
    // A FIFO or a device named as media would hold the copy or fill the disk.
    QFile in;
    QString why;
    // A reason that already ends in a full stop is used as it stands; others get the closing
    // words, so the message is a full sentence either way.
    if (!openGuardedFile(source, kAnyFileSize, QString(), in, why))
        return failed(source + QStringLiteral(": ") + why
                      + (why.endsWith(QLatin1Char('.'))
                             ? QString()
                             : QStringLiteral(" (while reading the file).")));
    SafeFileSave out(target);
    if (!out.open())
        return unwritable(out);
    QByteArray block(kBlock, Qt::Uninitialized);
    for (;;) {
        // A cancel leaves `error` unset, which tells it from a failure. Relaxed order is enough
        // because the flag and the byte counter guard no other data.
        if (cancel.load(std::memory_order_relaxed))
            return false; // the temporary goes with `out`
        const qint64 n = in.read(block.data(), kBlock);
        if (n < 0)
            return unreadable(in);
        if (n == 0)
            break;
        // A short write counts as a failure too. Bytes are added only after the block is written,
        // and are not taken back if the copy fails later.
        if (out.device()->write(block.constData(), n) != n)
            return unwritable(out);
        if (bytes)
            bytes->fetch_add(n, std::memory_order_relaxed);
    }
    // The copy has the source's permission bits (a file it replaces keeps its own).
    struct stat st
    {
    };
    // The mode is read from the open handle, so it belongs to the file that was actually read. The
    // mask drops the file type: 0100644 becomes 0644. A failure here does not fail the copy.
    if (::fstat(in.handle(), &st) == 0)
        (void)::fchmod(out.fileDescriptor(), st.st_mode & 07777);
    // The target gets the new content only here, so each earlier return leaves a file already
    // there untouched.
    if (!out.commit())
        return unwritable(out);
    return true;
}

void MediaCopy::removeStaleTemporaries(const QString &folder)
{
    // Older versions wrote ".<name>.kvxpart" (copies) and ".<name>.XXXXXX.part"
    // (conversions) beside the target, and nothing ever removed what they left.
    static const QRegularExpression older(
        QStringLiteral("^\\..+(\\.kvxpart|\\.[A-Za-z0-9]{6}\\.part)$"));
    // The pattern matches .hit.wav.kvxpart and .hit.wav.a1B2c3.part, but not hit.part, which lacks
    // the leading dot.
    SafeFileSave::removeStaleTempsIn(
        folder, [](const QString &name) { return older.match(name).hasMatch(); });
}

MediaCopy::MediaCopy(std::vector<PendingMediaFile> plan, MediaCopyOptions options,
                     MediaCopyServices services)
    : m_plan(std::move(plan))
    , m_options(options)
    , m_services(std::move(services))
{
}

QString MediaCopy::currentFile() const
{
    std::lock_guard<std::mutex> lock(m_currentLock);
    return m_current;
}

void MediaCopy::run()
{
    for (size_t k = 0; k < m_plan.size() && !m_cancel.load(); ++k) {
        PendingMediaFile &p = m_plan[k];
        {
            std::lock_guard<std::mutex> lock(m_currentLock);
            m_current = p.sourcePath;
        }
        // A source already handled for this folder in this run is not written again.
        const PendingMediaFile *earlier = nullptr;
        // Only an entry with a newPath is reused, so a source that failed before is tried again.
        // The folder must match as well, because cues may export to different folders.
        for (size_t j = 0; j < k && !earlier; ++j) {
            if (m_plan[j].sourcePath == p.sourcePath && m_plan[j].folder == p.folder
                && !m_plan[j].newPath.isEmpty())
                earlier = &m_plan[j];
        }
        if (earlier) {
            p.newPath = earlier->newPath;
            p.oldRate = earlier->oldRate;
            p.newRate = earlier->newRate;
            p.converted = earlier->converted;
        } else if (!handle(p)) {
            // One failure does not stop the run. A cancel in the middle of a file also ends up
            // here, so failed() can be true after a cancel.
            m_failed = true;
        }
        // Reused, left-out and failed entries count as done too, so the count reaches total()
        // unless the run is cancelled.
        m_done.fetch_add(1);
    }
}

QString MediaCopy::targetFor(const PendingMediaFile &p, bool converting) const
{
    QString target = p.destPath;
    if (converting)
        target = p.folder + QLatin1Char('/') + FileOperations::baseNameOf(p.sourcePath)
            + QStringLiteral(".wav");
    // Files written earlier in this run keep their content; only older ones may be replaced.
    if (m_claimed.contains(target) || (!m_options.overwrite && QFileInfo::exists(target)))
        return freeName(target, m_claimed);
    return target;
}

bool MediaCopy::handle(PendingMediaFile &p)
{
    const QString source = FileOperations::withSlashes(p.sourcePath);
    // An export carries show media only: a file the media check refuses (whatever the
    // show file says it is) stays behind.
    if (m_options.onlyPlayable && m_services.playable
        && !m_services.playable(source, p.mediaEvent > 0)) {
        p.leftOut = true;
        return true;
    }
    // A file this run wrote belongs to another source: adopting it would make two entries
    // play one file.
    if (m_options.adoptExisting && !m_claimed.contains(p.destPath)
        && QFileInfo(p.destPath).isFile()) {
        // The format test applies even when conversion is off: for type 0 at 48000, a 16-bit WAV
        // of 48000 is adopted, while one of 44100 is passed over and the source is handled as
        // usual.
        const MediaFormat f = m_services.format ? m_services.format(p.destPath) : MediaFormat {};
        if (!needsConversion(f, m_options)) {
            p.newPath = p.destPath;
            p.converted = false;
            return true;
        }
    }
    if (!QDir().mkpath(p.folder)) {
        p.error = QStringLiteral("The folder %1 could not be made.").arg(p.folder);
        return false;
    }
    // One sweep per folder is enough, and it comes before this run writes its first file there.
    if (!m_swept.contains(p.folder)) {
        m_swept.append(p.folder);
        removeStaleTemporaries(p.folder);
    }
    bool converting = false;
    // Media-player files (video, MIDI) are never converted.
    if (m_options.convert && p.mediaEvent == 0) {
        const MediaFormat f = m_services.format ? m_services.format(source) : MediaFormat {};
        // Both rates start equal; only a conversion sets newRate to the system rate below, and
        // that difference is what makes applyCopiedPaths move the markers.
        p.oldRate = p.newRate = f.sampleRate;
        converting = needsConversion(f, m_options);
    }
    p.converted = true;
    // The source already is the target (a link, "./", "//"): nothing to copy, and copying
    // would destroy the only file.
    if (!converting && QFileInfo::exists(p.destPath) && sameFile(source, p.destPath)) {
        p.newPath = p.destPath;
        // Claiming the path keeps a later source of the same name from replacing this file, even
        // with overwrite on; it gets a numbered name instead.
        m_claimed.append(p.destPath);
        return true;
    }
    const QString target = targetFor(p, converting);
    if (target.isEmpty()) {
        p.error = QStringLiteral("No free name for %1 in %2.").arg(p.destPath, p.folder);
        return false;
    }
    bool ok = false;
    if (converting) {
        // Without a convert service the entry fails with no reason given. Conversions do not add
        // to m_bytes.
        ok = m_services.convert
            && m_services.convert(source, target, m_options.systemRate, m_options.importConvertType,
                                  m_cancel, p.error);
        p.newRate = m_options.systemRate;
    } else {
        ok = copyFile(source, target, m_cancel, &m_bytes, &p.error);
    }
    if (!ok)
        return false;
    p.newPath = target;
    m_claimed.append(target);
    return true;
}

} // namespace kvx
