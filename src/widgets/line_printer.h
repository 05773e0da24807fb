#pragma once
// Printed reports: lines of text at twip (1/1440 inch) positions from the left margin,
// broken onto a new page at the foot. UI thread only.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextLayout>

namespace kvx {

class LinePrinter
{
public:
    LinePrinter(QPrinter &printer, QPainter &painter)
        : m_printer(printer)
        , m_painter(painter)
        , m_dpi(printer.resolution())
        , m_pageHeight(printer.pageLayout().paintRectPixels(m_dpi).height())
        , m_pageWidth(printer.pageLayout().paintRectPixels(m_dpi).width())
    {
    }

    void setFont(int points, bool bold = false, bool underline = false)
    {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSize(points);
        f.setBold(bold);
        f.setUnderline(underline);
        m_painter.setFont(f);
        const QFontMetricsF metrics(f, &m_printer);
        m_lineHeight = metrics.height();
        m_ascent = metrics.ascent();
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
    void line(const QString &s = {}, int twips = 0)
    {
        newLine();
        text(twips, s);
    }
    // A text that may hold line breaks: each of its lines at `twips`, wrapped at the right
    // edge of the printable area (between words where it can, else anywhere).
    void wrappedLines(const QString &s, int twips)
    {
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        const double left = twips * m_dpi / 1440.0;
        const double width = std::max(1.0, m_pageWidth - left);
        for (const QString &part : s.split(breaks)) {
            QTextLayout layout(part, m_painter.font(), &m_printer);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            bool any = false;
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                l.setLineWidth(width);
                line(part.mid(l.textStart(), l.textLength()).trimmed(), twips);
                any = true;
            }
            layout.endLayout();
            if (!any)
                line({}, twips);
        }
    }

private:
    QPrinter &m_printer;
    QPainter &m_painter;
    const int m_dpi;
    const double m_pageHeight;
    const double m_pageWidth;
    double m_lineHeight = 0;
    double m_ascent = 0;
    double m_y = 0;
    bool m_started = false;
};

} // namespace kvx
