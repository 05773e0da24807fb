/*
 * Walks the show's cues along nextCue and turns each named player entry into a text row, while
 * gathering the distinct paths and their total size. listMediaFiles() has to run first:
 * filesOnly() takes its paths from m_usedFiles, which only the list by cue fills. Both replace
 * m_rows and ask the disk again through factsOf(), so a file that has gone since shows as
 * unreadable.
 */
#include "media/media_list.h"

#include "show/show_data.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace kvx {

namespace {

// Inserts commas from the right, so that an insertion doesn't shift the places still to come:
// 1234567 has 7 digits, so i is 4, then 1, giving 1,234,567.
QString withSeparators(int64_t whole)
{
    QString digits = QString::number(whole);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

} // namespace

MediaList::MediaList(const ShowData &show, int playerCount, Services services)
    : m_show(show)
    , m_playerCount(playerCount)
    , m_services(std::move(services))
{
}

// Rounds before testing for zero, so a file of 400 bytes (0.39 KB) gives an empty string and its
// row reads just KB.
QString MediaList::groupedWhole(double value)
{
    const int64_t whole = int64_t(std::nearbyint(value));
    return whole == 0 ? QString() : withSeparators(whole);
}

// Works in tenths so that rounding can carry into the whole part: 1234.56 becomes 12346 tenths,
// then 1,234.6, and 0.96 becomes 10 tenths, then 1.0.
QString MediaList::groupedOneDecimal(double value)
{
    const int64_t tenths = int64_t(std::nearbyint(value * 10.0));
    const QString whole = tenths / 10 == 0 ? QString() : withSeparators(tenths / 10);
    return whole + QLatin1Char('.') + QString::number(tenths % 10);
}

MediaList::FileFacts MediaList::factsOf(const QString &path) const
{
    FileFacts facts;
    const QFileInfo info(path);
    // A folder or an empty path isn't a file either; bytes stays 0, so such a path adds nothing to
    // the total.
    if (!info.isFile())
        return facts;
    facts.readable = true;
    facts.bytes = info.size();
    facts.rate = m_services.fileRate ? m_services.fileRate(path) : 0;
    return facts;
}

void MediaList::listMediaFiles()
{
    m_byCue = true;
    m_rows.clear();
    m_usedFiles.clear();
    QSet<QString> seen;
    double total = 0.0;
    const double system = m_services.systemSampleRate ? m_services.systemSampleRate() : 0.0;
    const auto &cues = m_show.cueArray;
    // Own cursor and a step limit: a running order that loops back ends the list.
    size_t steps = 0;
    for (int cue = cues.empty() ? NO_NEXT_CUE : 0;
         cue != NO_NEXT_CUE && cue >= 0 && size_t(cue) < cues.size() && steps <= cues.size();
         cue = cues[size_t(cue)].nextCue, ++steps) {
        const CueRecord &record = cues[size_t(cue)];
        if (record.playerColumn != 0) {
            for (int p = 1; p <= m_playerCount; ++p) {
                const PlayerEntry &e = m_show.playerEntries.at(p, record.playerColumn);
                if (e.fileName.isEmpty())
                    continue;
                MediaListRow row;
                row.first = record.cueNumber;
                row.path = e.filePath;
                const FileFacts facts = factsOf(e.filePath);
                if (facts.readable) {
                    row.size = groupedWhole(double(facts.bytes) / 1024.0) + QStringLiteral("KB");
                    row.rate = QString::number(facts.rate) + QStringLiteral("Hz");
                    row.rateRed = double(facts.rate) != system;
                } else {
                    row.size = row.rate = QStringLiteral("????");
                    row.pathRed = true;
                }
                // A path used by several cues gets a row each time but counts once in the total;
                // an unreadable one still joins m_usedFiles, with 0 bytes.
                if (!seen.contains(e.filePath)) {
                    seen.insert(e.filePath);
                    total += double(facts.bytes);
                    m_usedFiles.append(e.filePath);
                }
                m_storage = QStringLiteral("Total Media Storage Size: ")
                    + groupedOneDecimal(total / 1024.0 / 1024.0) + QStringLiteral(" MB");
                m_rows.push_back(row);
                if (rowAdded)
                    rowAdded();
                if (m_services.processEvents)
                    m_services.processEvents();
            }
        }
    }
    m_filesInUse
        = QStringLiteral("Total Media Files in Use: ") + QString::number(m_usedFiles.size());
}

void MediaList::filesOnly()
{
    m_byCue = false;
    m_rows.clear();
    int k = 0;
    for (const QString &path : m_usedFiles) {
        MediaListRow row;
        row.first = QString::number(++k) + QLatin1Char('.');
        row.path = path;
        const FileFacts facts = factsOf(path);
        if (facts.readable) {
            // Whole kilobytes, cut off and ungrouped: 1536 bytes read 1KB here and 2KB in the list
            // by cue.
            row.size = QString::number(facts.bytes / 1024) + QStringLiteral("KB");
            row.rate = QString::number(facts.rate) + QStringLiteral("Hz");
        } else {
            row.size = row.rate = QStringLiteral("????");
            row.pathRed = true;
        }
        m_rows.push_back(row);
    }
}

} // namespace kvx
