#pragma once
// The cue sheet on paper: the title in bold and underlined, each cue's line in bold with
// its link, link time and page in columns, the rest of its block indented below (line by
// line, wrapped at the page's edge), and a small footer after the last block. Pages
// follow one another with no header. UI thread.
class QPrinter;
class QWidget;

namespace kvx {

struct CueSheet;

// Prints `sheet` as one job on `printer`; false when the job could not be started.
bool printCueSheet(QPrinter &printer, const CueSheet &sheet);

// File > Print Cue Sheet > Printer: the print dialog, then the job; a failed job is
// reported. Cancel prints nothing.
void printCueSheetCommand(const CueSheet &sheet, QWidget *parent);

} // namespace kvx
