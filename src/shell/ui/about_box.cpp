/*
 * Builds a modal dialog of fixed labels with an OK button and paints a vertical grey ramp behind
 * them. The constructor creates the child widgets with the dialog as parent, so they are destroyed
 * with it. On each repaint, paintEvent() asks gradientLevel() for the shade of every strip.
 */
#include "shell/ui/about_box.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace kvx {

namespace {

QLabel *makeLabel(const char *name, const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    label->setFont(f);
    // The text colour is fixed rather than taken from the theme, because the ramp behind it is
    // dark in any theme.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
    label->setPalette(pal);
    label->setWordWrap(true);
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About KVX"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    layout->addWidget(makeLabel("Label1", QStringLiteral("KVX Show Control"), 24, true, this));
    layout->addWidget(makeLabel("lblVersion", QStringLiteral("Version 3.5"), 14, false, this));
    layout->addWidget(makeLabel("Label2", QStringLiteral("Build: v3.5.0 (260126)  File Ver: 1440"),
                                12, false, this));
    layout->addSpacing(8);
    layout->addWidget(makeLabel("lblDescription",
                                QStringLiteral("MIDI, Serial, Network and Multitrack Audio "
                                               "Playback Live Performance Control Software"),
                                12, false, this));
    layout->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_ok);
    layout->addLayout(row);
    resize(420, 240);
}

// Rises linearly from 50 at the top to 114 at y == height: with a height of 240, row 120 gives 50
// + 32 = 82. Halves round to the even number in the default rounding mode. The guard avoids
// dividing by zero.
int AboutBox::gradientLevel(int y, int height)
{
    if (height <= 0)
        return 50;
    return int(std::nearbyint(50.0 + 64.0 * y / height));
}

void AboutBox::paintEvent(QPaintEvent *)
{
    // Repaints the whole gradient every time, so any uncovered part comes back whole.
    QPainter p(this);
    const int h = height();
    const int w = width();
    // Strips are two pixels high and start one row above y, so each overlaps the one before and
    // the later shade wins. The extra pass at y == h gives the last visible row its final level,
    // 114.
    for (int y = 0; y <= h; ++y) {
        const int c = gradientLevel(y, h);
        p.fillRect(QRect(-1, y - 1, w + 1, 2), QColor(c, c, c));
    }
}

} // namespace kvx
