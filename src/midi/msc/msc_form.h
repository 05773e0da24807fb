#pragma once
// What the MSC editor's fields hold: the three pages, the shared time fields, the port
// choices, which fields are live, and the output text. Plain data; UI thread.
#include "midi/msc/msc_message.h"

#include <QString>

namespace kvx {

struct MscForm
{
    enum Tab { MscTab = 0, MmcTab = 1, SysexTab = 2 };
    int tab = MscTab;

    // MSC page: list rows (a row's index is its value for the value lists).
    int formatRow = 0;
    int commandRow = 0;
    int device = 0;
    int control1 = 0;
    int control2 = 0;
    int value1 = 0;
    int value2 = 0;
    int macro = 0;
    QString qNumber;
    QString qList;
    QString qPath;
    QString hexString;
    int portRow = 0; // 0 "A", 1 "B"

    bool hexEnabled = false;
    bool qNumberEnabled = false;
    bool qListEnabled = false;
    bool qPathEnabled = false;
    bool setListsEnabled = false;
    bool macroEnabled = false;

    // Time fields shared by the MSC and MMC pages; disabled they show placeholders.
    msc::MscTime time;
    bool timeEnabled = false;

    // MMC page.
    int mmcCommandRow = 0;
    int mmcDevice = 0;
    int mmcPortRow = 0;

    // SysEx page.
    QString sysexData;
    int sysexPortRow = 0;

    QString output; // the message of the open page, as hex text
    QString cueNumber = QStringLiteral("0.00");
};

} // namespace kvx
