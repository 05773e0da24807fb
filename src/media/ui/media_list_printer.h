#pragma once
// The media list on paper: a title with the show's name, the column headers in bold, one
// line per row with each column under its header, the two totals and a small footer with
// the date. Pages follow one another. UI thread.
#include <QString>
#include <QStringList>

#include <vector>

class QPrinter;

namespace kvx {

struct MediaListRow;

struct MediaListPrint
{
    QString showFileName;
    QStringList headers; // four
    std::vector<int> columnTwips; // the on-screen widths, in twips
    std::vector<MediaListRow> rows;
    QString filesInUse;
    QString storage;
    QString generatedAt; // date and time text of the footer
};

// False when the job could not be started.
bool printMediaList(QPrinter &printer, const MediaListPrint &page);

} // namespace kvx
