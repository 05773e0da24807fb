/*
 * Builds a small tool window with a row of transport buttons and sends the matching MMC command at
 * each click. A local table ties each button's name, tip, picture and command together, and the
 * constructor turns its entries into widgets. Showing and closing the panel update its flags in
 * the show's window layout, and closing also tells the owner through a handler.
 */
#include "midi/msc/ui/machine_control_window.h"

#include "midi/ports/midi_out.h"
#include "show/show_data.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace kvx {

namespace {

enum class Symbol { Stop, Play, Forward, Rewind, Record };

// Transport symbols drawn in code, so the panel needs no picture files.
QIcon transportIcon(Symbol symbol)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(symbol == Symbol::Record ? QColor(0xD0, 0x20, 0x20) : QColor(0x30, 0x30, 0x30));
    // Draws a triangle from x to x + w, pointing right or left, centred on y = 16 of the 32-pixel
    // picture.
    auto triangle = [&](qreal x, qreal w, bool right) {
        QPainterPath path;
        if (right) {
            path.moveTo(x, 7);
            path.lineTo(x + w, 16);
            path.lineTo(x, 25);
        } else {
            path.moveTo(x + w, 7);
            path.lineTo(x, 16);
            path.lineTo(x + w, 25);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (symbol) {
    case Symbol::Stop:
        p.drawRect(QRectF(8, 8, 16, 16));
        break;
    case Symbol::Play:
        triangle(9, 15, true);
        break;
    case Symbol::Forward:
        // The two triangles span 4 to 16 and 16 to 28, so they touch in the middle and leave 4
        // pixels free on each side.
        triangle(4, 12, true);
        triangle(16, 12, true);
        break;
    case Symbol::Rewind:
        triangle(4, 12, false);
        triangle(16, 12, false);
        break;
    case Symbol::Record:
        p.drawEllipse(QRectF(8, 8, 16, 16));
        break;
    }
    return QIcon(pm);
}

} // namespace

MachineControlWindow::MachineControlWindow(MidiOut *out, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_out(out)
{
    setWindowTitle(QStringLiteral("Machine Control"));
    setObjectName(QStringLiteral("machineControl"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(4);
    struct ButtonSpec
    {
        const char *name;
        const char *tip;
        Symbol symbol;
        // The MMC command code itself, not a row of the MMC list: Rewind is code 5 but row 4
        // there.
        int command;
    };
    const ButtonSpec specs[] = {
        { "mmcRwd", "Rewind", Symbol::Rewind, 5 }, { "mmcStop", "Stop", Symbol::Stop, 1 },
        { "mmcPlay", "Play", Symbol::Play, 2 },    { "mmcFwd", "Fast Forward", Symbol::Forward, 4 },
        { "mmcRec", "Record", Symbol::Record, 6 },
    };
    for (const ButtonSpec &s : specs) {
        auto *b = new QToolButton(this);
        // button() finds the widget by this name.
        b->setObjectName(QLatin1String(s.name));
        b->setToolTip(QLatin1String(s.tip));
        b->setIcon(transportIcon(s.symbol));
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(false);
        // Copied out of the table entry because the click handler outlives the table, which is
        // local to the constructor.
        const int command = s.command;
        connect(b, &QToolButton::clicked, this, [this, command] { send(command); });
        row->addWidget(b);
    }
    // Must come after the buttons are added, since the size hint is computed from the layout's
    // contents.
    setFixedSize(sizeHint());
}

QToolButton *MachineControlWindow::button(const QString &name) const
{
    return findChild<QToolButton *>(name);
}

// The fallback output is looked up at each click, not stored when the panel is built.
void MachineControlWindow::send(int command)
{
    (m_out ? *m_out : midiout()).MIDISendMMC(command);
}

void MachineControlWindow::showEvent(QShowEvent *event)
{
    showData().workspaceLayout.machineControl.loaded = -1;
    QWidget::showEvent(event);
}

// Both flags are cleared before the handler runs, so a handler that reads the layout finds the
// panel already marked as closed.
void MachineControlWindow::closeEvent(QCloseEvent *event)
{
    WindowLayout &layout = showData().workspaceLayout.machineControl;
    layout.loaded = 0;
    layout.visible = 0;
    QWidget::closeEvent(event);
    if (m_closed)
        m_closed();
}

} // namespace kvx
