#pragma once
// The timeline's readout of the cursor's time ("00:06.37", Arial 18 pt, light green on dark
// green). It is rewritten on every cursor tick, so each character is drawn once into a
// picture and the readout is put together from those, with no text laid out per tick. The
// label's own text (and the name change it announces) is kept up only while an accessibility
// client listens: the tick then costs one repaint of the box. UI thread.
#include <QHash>
#include <QImage>
#include <QLabel>

namespace kvx {

class CursorTimeBox : public QLabel
{
public:
    explicit CursorTimeBox(QWidget *parent = nullptr);

    // The time shown; repainted only when it differs from the one shown.
    void showTime(const QString &time);
    QString time() const { return m_time; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage &glyph(QChar c);

    QHash<QChar, QImage> m_glyphs;
    QString m_time;
};

} // namespace kvx
