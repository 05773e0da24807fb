#include "cuelist/ui/cue_sheet_printer.h"

#include "cuelist/cue_sheet.h"
#include "platform/ui/prompter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace kvx {

namespace {

// Column positions in twips (1/1440 inch) from the left of the printable area.
constexpr int kDescription = 1000;
constexpr int kLinkTarget = 6500;
constexpr int kLinkTime = 7500;
constexpr int kPage = 8500;

class SheetPainter
{
public:
    SheetPainter(QPrinter &printer, QPainter &painter)
        : m_printer(printer)
        , m_painter(painter)
        , m_dpi(printer.resolution())
        , m_pageHeight(printer.pageLayout().paintRectPixels(m_dpi).height())
    {
    }

    void setFont(int points, bool bold = false, bool underline = false)
    {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSize(points);
        f.setBold(bold);
        f.setUnderline(underline);
        m_painter.setFont(f);
        m_lineHeight = QFontMetricsF(f, &m_printer).height();
        m_ascent = QFontMetricsF(f, &m_printer).ascent();
    }

    // Starts a line: on a new page when it no longer fits.
    void newLine()
    {
        if (m_started)
            m_y += m_lineHeight;
        m_started = true;
        if (m_y + m_lineHeight > m_pageHeight && m_y > 0) {
            m_printer.newPage();
            m_y = 0;
        }
    }
    void text(int twips, const QString &s)
    {
        if (!s.isEmpty())
            m_painter.drawText(QPointF(twips * m_dpi / 1440.0, m_y + m_ascent), s);
    }
    void line(const QString &s, int twips = 0)
    {
        newLine();
        text(twips, s);
    }

private:
    QPrinter &m_printer;
    QPainter &m_painter;
    const int m_dpi;
    const double m_pageHeight;
    double m_lineHeight = 0;
    double m_ascent = 0;
    double m_y = 0;
    bool m_started = false;
};

} // namespace

bool printCueSheet(QPrinter &printer, const CueSheet &sheet)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    SheetPainter out(printer, painter);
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
        if (!b.linkTime.isEmpty()) {
            out.text(kLinkTarget, b.linkTarget);
            out.text(kLinkTime, b.linkTime + QLatin1Char('s'));
        }
        if (!b.page.isEmpty())
            out.text(kPage, QStringLiteral("P: ") + b.page);
        out.setFont(10);
        for (const QString &l : b.lines)
            out.line(l, kDescription);
    }
    out.line({});
    out.setFont(8);
    out.line(QString(60, QLatin1Char('_')));
    out.line(sheet.footer);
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
