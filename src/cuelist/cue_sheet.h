#pragma once
// The cue sheet: the whole show in running order, each cue with its number, description,
// link, page, notes, trigger and one line per event, between a title naming the show file
// and a footer with the date. Written as 8-bit text (Windows-1252, CR LF) or laid out for
// printing (ui/). Reads the show only. UI thread.
#include "cuelist/cue_event_lines.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace kvx {

struct CueSheetBlock
{
    QString number;
    QString description;
    QString linkTarget; // the linked cue's number, "Next", or empty
    bool linkNext = false; // no link cue, only a link time
    QString linkTime; // seconds without unit; set with linkTarget
    QString page; // empty when the cue has none
    QStringList lines; // notes, trigger and events, each without its indent
};

struct CueSheet
{
    QString title;
    std::vector<CueSheetBlock> blocks;
    QString footer;
};

// The blocks along the running order from the header cue; a damaged order ends the walk.
// `form` picks the text file's or the printed texts of the event lines.
CueSheet makeCueSheet(const std::vector<CueRecord> &cues, const CueEventSources &sources,
                      EventTextForm form, const QString &showFilePath, const QDate &today);

// The text file's bytes: Windows-1252, every line ending CR LF.
QByteArray cueSheetText(const CueSheet &sheet);

// Writes `bytes` to `path` through a temporary file renamed over it at the end, so a failed
// write leaves any old file as it was. False when it failed.
bool saveCueSheetFile(const QString &path, const QByteArray &bytes);

// File > Print Cue Sheet > Text File: asks for the file (the dialog asks before replacing
// one) and writes the sheet; a failed write is reported and keeps any old file.
void saveCueSheetCommand(const CueSheet &sheet);

} // namespace kvx
