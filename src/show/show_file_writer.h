#pragma once
// Writes the show data as a show file of the current format (1440) or of the previous one
// (1380, see previous_format_writer.h), byte for byte, and
// saves it atomically: a temporary file in the target's folder is written, flushed and
// renamed over the target, so a failed save leaves the old file as it was. UI thread.
#include "platform/binary/binary_error.h"
#include "show/show_data.h"

#include <QString>

class QIODevice;

namespace kvx {

inline constexpr int16_t kShowFormatNumber = 1440;
inline constexpr char kShowSignature[] = "KVX_SHOW_CONTROL_QRN_ELECTRONICS";
inline constexpr char kShowVersionText[] = "3.5.0   ";
// The format of the previous program version, which "Save as Previous Format" writes.
inline constexpr int16_t kPreviousFormatNumber = 1380;
inline constexpr char kPreviousVersionText[] = "3.3.3   ";

class ShowFileWriter
{
public:
    // `format` is kShowFormatNumber or kPreviousFormatNumber; both share sections 1 to 32.
    explicit ShowFileWriter(ShowData &show, int16_t format = kShowFormatNumber);

    // The save: prepares the header and the player names, writes the file atomically and
    // reports a failure to the operator ("File Error"). Returns -1 when the file was
    // written completely, 0 when the save failed.
    int16_t saveShowFile(const QString &path);

    // Prepares and writes the whole file into `device` without any message; false on
    // failure (see error() and errorText()).
    bool writeShow(QIODevice &device);

    BinaryError error() const { return m_error; }
    QString errorText() const { return m_errorText; }

    // The text shown when a save fails.
    static QString failureMessage(BinaryError error, const QString &detail);

private:
    void prepare();
    bool writeSections(class BinaryWriter &w);
    bool writeCurrentTail(class BinaryWriter &w);

    ShowData &m_show;
    int16_t m_format = kShowFormatNumber;
    BinaryError m_error = BinaryError::None;
    QString m_errorText;
};

// Shorthand for ShowFileWriter(show).saveShowFile(path).
int16_t saveShowFile(ShowData &show, const QString &path);

} // namespace kvx
