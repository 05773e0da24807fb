#pragma once
// The media manager's list of the audio files a show uses: one row per player entry in
// running order (the list by cue) or one per distinct path (files only), with sizes,
// sample rates and totals, and the lines of its print-out. Sizes are 64-bit, so files of
// several gigabytes are counted. UI thread.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace kvx {

struct ShowData;

struct MediaListRow
{
    QString first; // cue number, or "1." ... in the files-only view
    QString path;
    QString size; // "1,234KB"; "????" when the file cannot be read
    QString rate; // "44100Hz"; "????" when the file cannot be read
    bool pathRed = false;
    bool rateRed = false;
};

class MediaList
{
public:
    struct Services
    {
        std::function<int32_t(const QString &path)> fileRate; // 0 when it cannot be opened
        std::function<double()> systemSampleRate;
        std::function<void()> processEvents;
    };

    MediaList(const ShowData &show, int playerCount, Services services);
    const Services &services() const { return m_services; }

    // The list by cue: rows, the distinct paths and both totals.
    void listMediaFiles();
    // The distinct paths of the last build, numbered, without colours.
    void filesOnly();

    const std::vector<MediaListRow> &rows() const { return m_rows; }
    QString firstHeader() const { return m_byCue ? QStringLiteral("Cue") : QString(); }
    // Distinct paths in order of first use (letter case counts).
    const QStringList &usedFiles() const { return m_usedFiles; }
    QString storageText() const { return m_storage; }
    QString filesInUseText() const { return m_filesInUse; }

    // "###,###": thousands separators, rounded, nothing for 0.
    static QString groupedWhole(double value);
    // "###,###.0": one decimal, no leading zero below 1.
    static QString groupedOneDecimal(double value);

    // Called after each row, so a window can show the list growing.
    std::function<void()> rowAdded;

private:
    struct FileFacts
    {
        bool readable = false;
        int64_t bytes = 0;
        int32_t rate = 0;
    };
    FileFacts factsOf(const QString &path) const;

    const ShowData &m_show;
    int m_playerCount;
    Services m_services;
    std::vector<MediaListRow> m_rows;
    QStringList m_usedFiles;
    bool m_byCue = true;
    QString m_storage = QStringLiteral("Total Media Storage Size: 0KB");
    QString m_filesInUse = QStringLiteral("Total Media Files in use:");
};

} // namespace kvx
