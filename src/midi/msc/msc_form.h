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

    // MSC page (list rows: a row's index is its value for the value lists), and the time
    // fields it shares with the MMC page; disabled they show placeholders.
    msc::MscFields page;
    int portRow = 0; // 0 "A", 1 "B"

    bool hexEnabled = false;
    bool qNumberEnabled = false;
    bool qListEnabled = false;
    bool qPathEnabled = false;
    bool setListsEnabled = false;
    bool macroEnabled = false;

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
