#pragma once
// What the serial event editor holds at a moment: the cue number box, the message text,
// the port list position, the format option and the CR LF box. Plain data; UI thread.
#include <QString>

namespace kvx {

struct SerialEventFields
{
    enum Format : int { Hex = 0, Ascii = 1, Osc = 2 };

    QString cueNumber = QStringLiteral("0.00");
    QString text;
    int port = 0; // -1: nothing chosen
    int format = Hex;
    bool includeCr = false;
};

} // namespace kvx
