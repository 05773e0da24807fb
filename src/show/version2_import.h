#pragma once
// Opens a show of program version 2 (".kvx", formats 1272, 1275 and 1280): reads it into a
// separate show object, converts its older records into the current ones and replaces the
// show only when the whole file was read. Every count is checked against the bytes left
// before anything is sized from it. UI thread.
#include "show/show_data.h"

#include <QByteArrayView>
#include <QString>

namespace kvx {

class Version2Import
{
public:
    enum class Result {
        Imported,
        TooOld, // format up to 1270
        TooNew, // format above 1280
        NotAShowFile, // 1271, 1273, 1274, 1276 to 1279
        ReadError, // cannot open, damaged, or an index outside its table
    };

    explicit Version2Import(ShowData &show);

    // The import: reads and converts the file, reports refusals and failures and shows
    // the compatibility warning. -1 when the show was imported, 0 otherwise (the show then
    // stays as it was but for showFormatNumber, which becomes 0).
    int16_t importVersion2Show(const QString &path);

    // Reads and converts `bytes`, replacing the show on success, without any message.
    Result readShow(QByteArrayView bytes);

    QString errorText() const { return m_errorText; }

private:
    Result read(QByteArrayView bytes, ShowData &staged);

    ShowData &m_show;
    QString m_errorText;
};

// Shorthand for Version2Import(show).importVersion2Show(path).
int16_t importVersion2Show(ShowData &show, const QString &path);

} // namespace kvx
