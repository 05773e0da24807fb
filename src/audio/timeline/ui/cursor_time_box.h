#pragma once
// The timeline's readout of the cursor's time ("00:06.37", Arial 18 pt, light green on dark
// green). It is rewritten on every cursor tick, so each character is drawn once into a
// picture and the readout is put together from those, with no text laid out per tick.
// UI thread.
#include <QHash>
#include <QImage>
#include <QLabel>

namespace kvx {

class CursorTimeBox : public QLabel
{
public:
    explicit CursorTimeBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage &glyph(QChar c);

    QHash<QChar, QImage> m_glyphs;
};

} // namespace kvx
