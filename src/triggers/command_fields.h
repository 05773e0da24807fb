#pragma once
// The editor's five parameter fields as text, with which of them are open for input, and
// how choosing a command opens and labels them. Plain data and pure functions; UI thread.
#include <QString>

#include <array>

namespace kvx {

struct CommandFields
{
    static constexpr char kClosedInt[] = "--";
    static constexpr char kClosedData[] = "<Enter Data>";
    static constexpr char kCueNumberLabel[] = "<Enter Cue Num>";

    int commandPos = -1; // row of the command list; -1 = no command chosen
    std::array<QString, 4> ints { QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--"),
                                  QStringLiteral("--") };
    std::array<bool, 4> intOpen {};
    QString dataString = QStringLiteral("<Enter Data>");
    bool dataOpen = false;

    void resetIntegerFields();
    void enableIntegerFields() { intOpen.fill(true); }
    void disableDataField();
    void enableDataField() { dataOpen = true; }

    // Opens and labels the fields for the chosen command; no command changes nothing.
    void showCommandParameters();

    // The field that carries the cue index for the commands that name a cue (0..3), or -1.
    static int cueReferenceField(const QString &code);
    // For those commands the data text becomes the cue number it starts with ("77" reads
    // "77.00"); the index of the field that carries the cue, or -1 for other commands.
    int formatCueReference(const QString &code);
    // Only Backspace and the digits may be typed into an integer field.
    static bool acceptsIntegerKey(QChar c) { return c == QChar(8) || (c >= u'0' && c <= u'9'); }
};

} // namespace kvx
