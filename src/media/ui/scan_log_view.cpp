/*
 * Paints a scrolling text log without storing it: the two functions given to setLines() supply the
 * count and the lines when needed. The vertical bar counts lines, the horizontal one pixels.
 * Changes to the log, the size or the font pass through updateRanges(), which sets both ranges and
 * asks for a repaint, while painting itself learns how wide the lines are.
 */
#include "media/ui/scan_log_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace kvx {

namespace {

constexpr int kMargin = 3;

} // namespace

ScanLogView::ScanLogView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
}

void ScanLogView::setLines(std::function<qsizetype()> count, std::function<QString(qsizetype)> line)
{
    m_count = std::move(count);
    m_line = std::move(line);
    m_widest = 0;
    updateRanges(true);
}

// Without a source the view counts as empty, which also keeps m_line from being called before it
// is set.
qsizetype ScanLogView::lineCount() const
{
    return m_count ? m_count() : 0;
}

QStringList ScanLogView::lines() const
{
    QStringList all;
    for (qsizetype i = 0; i < lineCount(); ++i)
        all << m_line(i);
    return all;
}

int ScanLogView::lineHeight() const
{
    return std::max(1, fontMetrics().height());
}

int ScanLogView::visibleLineCount() const
{
    // Whole lines only: 100 pixels at 16 a line give 6. At least 1, so that a page step still
    // moves in a very low view.
    return std::max(1, viewport()->height() / lineHeight());
}

int ScanLogView::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

void ScanLogView::linesChanged()
{
    QScrollBar *bar = verticalScrollBar();
    // The test must use the old range: at 40 of 40 the view follows a new line to 41, at 30 of 40
    // it stays.
    updateRanges(bar->value() >= bar->maximum());
}

void ScanLogView::updateRanges(bool keepToEnd)
{
    const int count = int(lineCount());
    if (count == 0)
        m_widest = 0;
    QScrollBar *bar = verticalScrollBar();
    // As a list box scrolls: as far as the last line at the bottom.
    bar->setRange(0, std::max(0, count - visibleLineCount()));
    bar->setPageStep(visibleLineCount());
    if (keepToEnd)
        bar->setValue(bar->maximum());
    QScrollBar *across = horizontalScrollBar();
    across->setRange(0, std::max(0, m_widest + 2 * kMargin - viewport()->width()));
    across->setPageStep(viewport()->width());
    viewport()->update();
}

void ScanLogView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Text));
    const int height = lineHeight();
    const int first = firstVisibleLine();
    // One row more than fits whole, for the line cut off at the bottom edge.
    const int last = std::min(int(lineCount()), first + visibleLineCount() + 1);
    const int left = kMargin - horizontalScrollBar()->value();
    const QFontMetrics metrics = fontMetrics();
    int widest = m_widest;
    for (int i = first; i < last; ++i) {
        const QString text = m_line(i);
        const QRect row(left, (i - first) * height, viewport()->width() + m_widest, height);
        p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // Only painted lines are measured, so the horizontal range grows as wider lines come into
    // view. Setting it just on a new maximum keeps other repaints from touching the scroll bar.
    if (widest != m_widest) {
        m_widest = widest;
        QScrollBar *across = horizontalScrollBar();
        across->setRange(0, std::max(0, m_widest + 2 * kMargin - viewport()->width()));
    }
}

void ScanLogView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRanges(verticalScrollBar()->value() >= verticalScrollBar()->maximum());
}

void ScanLogView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // A new font changes how many lines fit; the first visible line is kept where the new range
    // allows it.
    if (event->type() == QEvent::FontChange)
        updateRanges(false);
}

void ScanLogView::keyPressEvent(QKeyEvent *event)
{
    // The vertical bar moves in lines, so an arrow key is one line and a page is
    // visibleLineCount() lines.
    static const std::pair<int, QAbstractSlider::SliderAction> kMoves[] = {
        { Qt::Key_Up, QAbstractSlider::SliderSingleStepSub },
        { Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd },
        { Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub },
        { Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd },
        { Qt::Key_Home, QAbstractSlider::SliderToMinimum },
        { Qt::Key_End, QAbstractSlider::SliderToMaximum },
    };
    for (const auto &[key, move] : kMoves) {
        if (event->key() == key) {
            verticalScrollBar()->triggerAction(move);
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace kvx
