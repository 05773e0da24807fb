#pragma once
// Writes the show data as a show file of the current format (1440) or of the previous one
// (1380, see previous_format_writer.h), byte for byte, and saves it atomically and durably
// through SafeFileSave: a failed save leaves the old file as it was and tells the operator
// why. A show the file cannot hold (too many cues or player entries) is refused before
// anything is written. UI thread.
#include "platform/binary/binary_error.h"
#include "platform/registry/safe_file_save.h"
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
    // reports a failure to the operator ("File Error", the reason on the next line). A
    // read-only file is only replaced when the operator says so. Returns -1 when the file
    // was written completely, 0 when the save failed or was declined.
    int16_t saveShowFile(const QString &path);

    // Prepares and writes the whole file into `device` without any message; false on
    // failure (see error() and errorText()).
    bool writeShow(QIODevice &device);

    // Named temporaries only, as on FAT and exFAT (tests take that path with it).
    void setTempKind(SafeFileSave::TempKind kind) { m_tempKind = kind; }

    BinaryError error() const { return m_error; }
    QString errorText() const { return m_errorText; }

    // The text shown when a save fails.
    static QString failureMessage(BinaryError error, const QString &detail);

private:
    static bool confirmReplacingReadOnly(const QString &path);
    void prepare();
    bool writeSections(class BinaryWriter &w);
    bool writeCurrentTail(class BinaryWriter &w);

    ShowData &m_show;
    int16_t m_format = kShowFormatNumber;
    BinaryError m_error = BinaryError::None;
    QString m_errorText;
    SafeFileSave::TempKind m_tempKind = SafeFileSave::TempKind::Automatic;
};

// Shorthand for ShowFileWriter(show).saveShowFile(path).
int16_t saveShowFile(ShowData &show, const QString &path);

} // namespace kvx
