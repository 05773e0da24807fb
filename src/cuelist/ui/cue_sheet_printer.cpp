/*
 * Lays out a prepared cue sheet line by line on a printer, with the columns given in twips.
 * printCueSheetCommand() lets the operator choose the printer, passes it to printCueSheet() and
 * turns a false result into an error message.
 */
#include "cuelist/ui/cue_sheet_printer.h"
#include "widgets/line_printer.h"

#include "cuelist/cue_sheet.h"
#include "platform/ui/prompter.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace kvx {

namespace {

// Column positions in twips (1/1440 inch) from the left of the printable area.
constexpr int kDescription = 1000;
// Divided by 1440, the link target, link time and page columns start about 4.5, 5.2 and 5.9 inches
// from the left.
constexpr int kLinkTarget = 6500;
constexpr int kLinkTime = 7500;
constexpr int kPage = 8500;

} // namespace

bool printCueSheet(QPrinter &printer, const CueSheet &sheet)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    LinePrinter out(printer, painter);
    out.setFont(10);
    out.line({});
    out.setFont(10, true, true);
    out.line(sheet.title);
    out.setFont(10);
    out.line({});
    for (const CueSheetBlock &b : sheet.blocks) {
        out.setFont(10, true);
        out.line(b.number);
        out.text(kDescription, b.description);
        // The link time decides for both columns: without one, the link target is not printed
        // either. A time of "2.5" appears as "2.5s".
        if (!b.linkTime.isEmpty()) {
            out.text(kLinkTarget, b.linkTarget);
            out.text(kLinkTime, b.linkTime + QLatin1Char('s'));
        }
        if (!b.page.isEmpty())
            out.text(kPage, QStringLiteral("P: ") + b.page);
        out.setFont(10);
        // Notes keep their line breaks; a line too long for the page goes on below.
        for (const QString &l : b.lines)
            out.wrappedLines(l, kDescription);
    }
    out.line({});
    out.setFont(8);
    out.line(QString(60, QLatin1Char('_')));
    out.line(sheet.footer);
    // Ending the painter here, not in its destructor, lets its result be returned to the caller.
    return painter.end();
}

void printCueSheetCommand(const CueSheet &sheet, QWidget *parent)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print KVX Cuelist"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printCueSheet(printer, sheet))
        showMessage(PromptIcon::Critical, QStringLiteral("Print Cuelist"),
                    QStringLiteral("There has been an error trying to print cuelist. Try to "
                                   "select a different print destination!"));
}

} // namespace kvx
