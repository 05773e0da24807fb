#pragma once
// Gathers what a widget is asked to paint: installed as an event filter, it counts the paint
// events and unites their regions.
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

namespace kvx::test {

struct PaintedRegion : QObject
{
    int paints = 0;
    QRegion region;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            region += static_cast<QPaintEvent *>(e)->region();
        }
        return false;
    }
};

} // namespace kvx::test
