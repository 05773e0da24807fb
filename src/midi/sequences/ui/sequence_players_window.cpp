/*
 * Keeps one row of controls per player in step with the rows that SequencePlayers offers, and
 * sends the operator's choices back with the row's number. The rows are built once in the
 * constructor. After that viewChanged copies everything into them through refresh(), while
 * timesChanged updates just the time cells of playing rows through refreshTimes(). Closing hides
 * the window unless the exiting query says that the program is ending.
 */
#include "midi/sequences/ui/sequence_players_window.h"

#include "midi/sequences/sequence_players.h"
#include "midi/sequences/ui/twips_row.h"
#include "widgets/contrast.h"
#include "widgets/twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace kvx {

namespace {

using twips::px;

// Both colours are packed as 0xRRGGBB; fromRgb() ignores the top byte and gives an opaque colour.
// The text colour shown can differ from the one asked for, as it is adjusted to the background.
void setColours(QLineEdit *box, uint32_t text, uint32_t back)
{
    QPalette pal = box->palette();
    // The empty rows' dim green on black is kept as dim as still reads.
    pal.setColor(QPalette::Text, readableTextColour(QColor::fromRgb(back), QColor::fromRgb(text)));
    pal.setColor(QPalette::Base, QColor::fromRgb(back));
    box->setPalette(pal);
}

} // namespace

SequencePlayersWindow::SequencePlayersWindow(SequencePlayers &players, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_players(players)
{
    setObjectName(QStringLiteral("midiSeq"));
    setWindowTitle(QStringLiteral("MIDI Sequence Players"));
    // Taken once: both refresh methods stop at the shorter of the widget rows and the players'
    // rows.
    const int count = int(players.rows().size());
    // Rows stand 480 twips apart; the 4 pixels less leave a gap between them.
    const int rowHeight = px(480) - 4;
    int right = 0;
    for (int i = 0; i < count; ++i) {
        // Gives 120, 600, 1080 and so on. Each top is converted to pixels on its own, so rounding
        // does not add up down the rows.
        const int top = px(i == 0 ? 120 : 600 + 480 * (i - 1));
        RowWidgets r;
        r.playerNum = new QLabel(QString::number(i + 1), this);
        r.seqAdd = new QPushButton(QStringLiteral("Seq"), this);
        r.seqName = new QLineEdit(this);
        r.seqName->setReadOnly(true);
        // Sized for the wider of its two captions.
        r.seqEditBut = new QPushButton(QStringLiteral("Stop"), this);
        r.seqAction = new QComboBox(this);
        r.seqAction->addItems(
            { QStringLiteral("Play"), QStringLiteral("Stop"), QStringLiteral("Loop") });
        r.seqPort = new QComboBox(this);
        r.seqPort->addItems({ QStringLiteral("A"), QStringLiteral("B") });
        r.seqTime = new QLineEdit(this);
        r.seqTime->setReadOnly(true);
        // Each row overwrites the edge and the last one counts: the rows differ only in the player
        // number, which has the most digits there.
        right = placeTwipsRow(top, rowHeight,
                              { { r.playerNum, 60, 255 },
                                { r.seqAdd, 240, 495 },
                                { r.seqName, 840, 2415 },
                                { r.seqEditBut, 3360, 495 },
                                { r.seqAction, 3960, 735 },
                                { r.seqPort, 4800, 615 },
                                { r.seqTime, 5520, 1335, QStringLiteral("000.0 / 000.0") } });
        // Has to follow the placing, which measures the caption the button has at that moment.
        r.seqEditBut->setText(QStringLiteral("Edit"));
        r.seqAdd->setObjectName(QStringLiteral("seqAdd%1").arg(i));
        r.seqEditBut->setObjectName(QStringLiteral("seqEditBut%1").arg(i));
        r.seqAction->setObjectName(QStringLiteral("seqAction%1").arg(i));
        r.seqPort->setObjectName(QStringLiteral("seqPort%1").arg(i));
        r.seqName->setObjectName(QStringLiteral("seqName%1").arg(i));
        r.seqTime->setObjectName(QStringLiteral("seqTime%1").arg(i));
        connect(r.seqAdd, &QPushButton::clicked, this, [this, i] { m_players.seqAdd(i); });
        connect(r.seqEditBut, &QPushButton::clicked, this, [this, i] { m_players.seqEditBut(i); });
        // Only the operator's choices reach the players, not a refresh setting the lists.
        connect(r.seqAction, &QComboBox::activated, this,
                [this, i](int index) { m_players.seqAction(i, index); });
        connect(r.seqPort, &QComboBox::activated, this,
                [this, i](int index) { m_players.setPortSelection(i, index); });
        // Copies plain pointers; the widgets belong to this window as their parent.
        m_rows.push_back(r);
    }
    // Eight rows give 600 + 480 * 7 + 400 = 4360 twips. No rows at all count as one, which gives
    // 1000.
    setFixedSize(std::max(px(7035), right + px(120)),
                 px(600 + 480 * (std::max(count, 1) - 1) + 400));
    connect(&m_players, &SequencePlayers::viewChanged, this, &SequencePlayersWindow::refresh);
    connect(&m_players, &SequencePlayers::timesChanged, this, &SequencePlayersWindow::refreshTimes);
    // The first fill, since the signals report later changes only.
    refresh();
}

void SequencePlayersWindow::refresh()
{
    // An empty caption leaves the title as it is.
    if (!m_players.caption().isEmpty())
        setWindowTitle(m_players.caption());
    const auto &views = m_players.rows();
    for (std::size_t i = 0; i < m_rows.size() && i < views.size(); ++i) {
        const SeqPlayerRowView &v = views[i];
        RowWidgets &r = m_rows[i];
        r.seqName->setText(v.name);
        setColours(r.seqName, v.nameText, v.nameBack);
        // The number is the position in the list: 0 is Play, 1 Stop and 2 Loop.
        r.seqAction->setCurrentIndex(v.action);
        r.seqAction->setEnabled(v.actionEnabled);
        r.seqPort->setCurrentIndex(v.port);
        r.seqPort->setEnabled(v.portEnabled);
        r.seqAdd->setEnabled(v.seqAddEnabled);
        r.seqEditBut->setText(v.editCaption);
        r.seqEditBut->setEnabled(v.editEnabled);
        r.seqTime->setText(v.timeText);
        setColours(r.seqTime, v.timeColour, 0x000000);
    }
}

// Rows that are not playing keep the time text of the last refresh(), so a player that stops needs
// viewChanged to bring its cell up to date.
void SequencePlayersWindow::refreshTimes()
{
    const auto &views = m_players.rows();
    for (std::size_t i = 0; i < m_rows.size() && i < views.size(); ++i) {
        if (!views[i].playing)
            continue;
        m_rows[i].seqTime->setText(views[i].timeText);
        setColours(m_rows[i].seqTime, views[i].timeColour, 0x000000);
    }
}

void SequencePlayersWindow::closeEvent(QCloseEvent *event)
{
    // Without a query set, the program counts as not exiting. On exit the closed handler is not
    // called.
    if (m_exiting && m_exiting()) {
        event->accept();
        return;
    }
    // Ignoring the event stops Qt from closing the window, so it has to be hidden by hand.
    event->ignore();
    hide();
    if (m_closed)
        m_closed();
}

} // namespace kvx
