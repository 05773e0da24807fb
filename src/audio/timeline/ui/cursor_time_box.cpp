#include "audio/timeline/ui/cursor_time_box.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>

namespace kvx {

namespace {

const QColor kText(192, 255, 192), kBack(0, 64, 0);
constexpr int kMargin = 4;

} // namespace

CursorTimeBox::CursorTimeBox(QWidget *parent)
    : QLabel(parent)
{
    // It paints all its pixels: nothing behind it (the window, the frame with its title) is
    // painted again on every tick.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(18);
    setFont(f);
    // A fixed size: a new text asks no layout of the window.
    const QFontMetrics fm(f);
    setFixedSize(std::max(130, fm.horizontalAdvance(QStringLiteral("000:00.00")) + 2 * kMargin),
                 fm.height() + kMargin);
}

void CursorTimeBox::showTime(const QString &time)
{
    if (time == m_time)
        return;
    m_time = time;
    if (QAccessible::isActive())
        setText(time); // repaints too
    else
        update();
}

const QImage &CursorTimeBox::glyph(QChar c)
{
    auto it = m_glyphs.find(c);
    if (it != m_glyphs.end())
        return *it;
    const QFontMetrics fm(font());
    QImage g(std::max(1, fm.horizontalAdvance(c)), height(), QImage::Format_RGB32);
    g.fill(kBack);
    QPainter p(&g);
    p.setFont(font());
    p.setPen(kText);
    p.drawText(0, (height() + fm.ascent() - fm.descent()) / 2, QString(c));
    return *m_glyphs.insert(c, g);
}

void CursorTimeBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kBack);
    int x = kMargin;
    for (const QChar c : m_time) {
        const QImage &g = glyph(c);
        p.drawImage(x, 0, g);
        x += g.width();
    }
}

} // namespace kvx
