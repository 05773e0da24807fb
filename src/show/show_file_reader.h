#pragma once
// Reads a show file of format 1370 to 1440 into the show data. The file is read into a
// separate show object and only a complete read replaces the show, so a damaged file never
// leaves half a show behind. Every count is checked against the bytes left before anything
// is sized from it. UI thread.
#include "show/show_data.h"

#include <QByteArrayView>
#include <QString>

namespace kvx {

class ShowFileReader
{
public:
    enum class Result {
        Loaded,
        NotAShowFile, // the signature differs
        TooOld, // format below 1370
        TooNew, // format above 1440
        ReadError, // cannot open, damaged, or an index outside its table
    };

    explicit ShowFileReader(ShowData &show);

    // The load: reads the file, replaces the show and reports refusals and failures to the
    // operator, and the older-format warning. Returns -1 when the show was read, 0 when it
    // was refused or could not be read (the show data then stay as they were, except
    // showFormatNumber, which becomes 0).
    int16_t loadShowFile(const QString &path);

    // Reads `bytes` and replaces the show on success, without any message. With
    // `olderFormatDefaults` the view and media settings of an older file are then reset as
    // the load does after its warning.
    Result readShow(QByteArrayView bytes, bool olderFormatDefaults = true);

    int16_t formatNumber() const { return m_format; }
    QString errorText() const { return m_errorText; }
    // What the last read repaired in the show's routing groups; empty when nothing.
    QString repairText() const { return m_repairText; }

    // What the load puts into the view and media settings after reading a file older than
    // format 1440; `storedValue` is the header's value as read.
    static void applyOlderFormatDefaults(ShowData &show, int16_t storedValue);

private:
    Result read(QByteArrayView bytes, ShowData &staged);

    ShowData &m_show;
    int16_t m_format = 0;
    int16_t m_storedValueRead = 0;
    QString m_errorText;
    QString m_repairText;
    QString m_section; // the section a read stopped in, with its reason
};

// Shorthand for ShowFileReader(show).loadShowFile(path).
int16_t loadShowFile(ShowData &show, const QString &path);

} // namespace kvx
