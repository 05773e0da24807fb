/*
 * The widgets are built once in the constructor and tied to a CdPlayer that must outlive the
 * window. Input goes straight to the player through signal connections, apart from clicks on the
 * time, which pass through eventFilter(). The way back is displayChanged, on which refresh()
 * copies the player's whole display into the labels and button colours. Widgets are found by
 * object name rather than kept in members, so the names given in the constructor must match those
 * used in the lookups.
 */
#include "audio/cdplayer/ui/cd_player_window.h"

#include "audio/cdplayer/cd_player.h"
#include "widgets/icon_button_row.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

namespace kvx {

namespace {

const QColor kBlack(0, 0, 0);
const QColor kLit(0xC0, 0xFF, 0xC0);

// Replaces the button's whole style sheet, so the border is given again with each colour; name()
// writes the lit colour as "#c0ffc0".
void paintButton(QToolButton *b, bool lit)
{
    b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #404040; }")
                         .arg((lit ? kLit : kBlack).name()));
}

} // namespace

CdPlayerWindow::CdPlayerWindow(CdPlayer &player, QWidget *parent)
    : QWidget(parent)
    , m_player(player)
{
    setWindowTitle(QStringLiteral("CD Player (Legacy)"));
    setObjectName(QStringLiteral("CDplayer"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);

    // The first string of each entry is the name button() looks up further down, so renaming one
    // here means changing its connections and, for play1 and pause1, refresh() as well.
    QHBoxLayout *row
        = iconButtonRow(this,
                        {
                            { "play1", "Play", QStyle::SP_MediaPlay },
                            { "stop1", "Stop", QStyle::SP_MediaStop },
                            { "pause1", "Pause", QStyle::SP_MediaPause },
                            { "rwnd", "Search back", QStyle::SP_MediaSeekBackward },
                            { "fwd", "Search forward", QStyle::SP_MediaSeekForward },
                            { "prev1", "Previous track", QStyle::SP_MediaSkipBackward },
                            { "next1", "Next track", QStyle::SP_MediaSkipForward },
                        },
                        [](QToolButton *b) { paintButton(b, false); });
    grid->addLayout(row, 0, 0, 1, 4);

    auto addLabel = [this, grid](const char *name, const char *text, int r, int c) {
        auto *l = new QLabel(QLatin1String(text), this);
        l->setObjectName(QLatin1String(name));
        grid->addWidget(l, r, c);
        return l;
    };
    addLabel("trackCaption", "Track", 1, 0);
    addLabel("totalCaption", "Total", 1, 1);
    addLabel("elapsed", "Elapsed", 1, 2);
    // Shares row 1, column 2 with "Elapsed". One of the two is hidden at any time, and refresh()
    // swaps them by remainingShown.
    addLabel("remaining", "Remaining", 1, 2)->hide();
    QFont big = font();
    big.setPointSize(big.pointSize() * 2);
    for (QLabel *l : { addLabel("tracknum", " --", 2, 0), addLabel("total", "00", 2, 1),
                       addLabel("time", "--:--", 2, 2) })
        l->setFont(big);
    // A QLabel has no clicked signal, so the window watches the label's events itself.
    label(QStringLiteral("time"))->installEventFilter(this);
    label(QStringLiteral("time"))->setCursor(Qt::PointingHandCursor);

    auto *options = new QHBoxLayout;
    for (auto [name, text, on] : { std::tuple { "playall", "Continuous", true },
                                   std::tuple { "looptrack", "Loop Track", false },
                                   std::tuple { "loopcd", "Loop  CD", false } }) {
        auto *box = new QCheckBox(QLatin1String(text), this);
        box->setObjectName(QLatin1String(name));
        // Set before toggled is connected below, so these starting values do not reach the player
        // from here.
        box->setChecked(on);
        // Without focus the boxes are worked by mouse and do not take the keyboard from another
        // widget.
        box->setFocusPolicy(Qt::NoFocus);
        options->addWidget(box);
    }
    grid->addLayout(options, 3, 0, 1, 4);

    connect(button(QStringLiteral("play1")), &QToolButton::clicked, &m_player,
            &CdPlayer::play1Click);
    connect(button(QStringLiteral("stop1")), &QToolButton::clicked, &m_player,
            &CdPlayer::stop1Click);
    connect(button(QStringLiteral("pause1")), &QToolButton::clicked, &m_player,
            &CdPlayer::pause1Click);
    connect(button(QStringLiteral("next1")), &QToolButton::clicked, &m_player,
            &CdPlayer::next1Click);
    connect(button(QStringLiteral("prev1")), &QToolButton::clicked, &m_player,
            &CdPlayer::prev1Click);
    // Search lasts as long as the button is held, so these two buttons use pressed and released
    // where the others use clicked. Both releases lead to the same slot, which ends a search in
    // either direction.
    connect(button(QStringLiteral("fwd")), &QToolButton::pressed, &m_player,
            &CdPlayer::fwdMouseDown);
    connect(button(QStringLiteral("rwnd")), &QToolButton::pressed, &m_player,
            &CdPlayer::rwndMouseDown);
    connect(button(QStringLiteral("fwd")), &QToolButton::released, &m_player,
            &CdPlayer::searchMouseUp);
    connect(button(QStringLiteral("rwnd")), &QToolButton::released, &m_player,
            &CdPlayer::searchMouseUp);
    // The options are plain public fields of the player with no change signal. The boxes write to
    // them, but a change made to a field elsewhere would not show in its box.
    connect(option(QStringLiteral("playall")), &QCheckBox::toggled, this,
            [this](bool on) { m_player.continuous = on; });
    connect(option(QStringLiteral("looptrack")), &QCheckBox::toggled, this,
            [this](bool on) { m_player.loopTrack = on; });
    connect(option(QStringLiteral("loopcd")), &QCheckBox::toggled, this,
            [this](bool on) { m_player.loopCd = on; });
    // Brings the player in line with the boxes as they were just set, whatever values it held
    // before the window was made.
    m_player.continuous = true;
    m_player.loopTrack = m_player.loopCd = false;
    connect(&m_player, &CdPlayer::displayChanged, this, &CdPlayerWindow::refresh);
    // The player may have changed its display before the signal was connected, so the first copy
    // is made by hand.
    refresh();
}

QToolButton *CdPlayerWindow::button(const QString &name) const
{
    // Gives null for a name no child button has. The constructor and refresh() use the result
    // without a test, so a misspelt name there fails at run time, not when compiling.
    return findChild<QToolButton *>(name);
}

QLabel *CdPlayerWindow::label(const QString &name) const
{
    return findChild<QLabel *>(name);
}

QCheckBox *CdPlayerWindow::option(const QString &name) const
{
    return findChild<QCheckBox *>(name);
}

// Copies every field each time and keeps nothing of its own, so it can be called at any moment
// once the widgets exist.
void CdPlayerWindow::refresh()
{
    const CdPlayerDisplay &d = m_player.display();
    label(QStringLiteral("tracknum"))->setText(d.tracknum);
    label(QStringLiteral("total"))->setText(d.total);
    label(QStringLiteral("time"))->setText(d.time);
    label(QStringLiteral("elapsed"))->setVisible(!d.remainingShown);
    label(QStringLiteral("remaining"))->setVisible(d.remainingShown);
    paintButton(button(QStringLiteral("play1")), d.playLit);
    paintButton(button(QStringLiteral("pause1")), d.pauseLit);
}

bool CdPlayerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release of any mouse button over the time. Returning true ends the event here,
    // so the label itself does not get it; other events take the normal path.
    if (watched == label(QStringLiteral("time")) && event->type() == QEvent::MouseButtonRelease) {
        m_player.timeClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CdPlayerWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The player is unloaded before the closed handler is called, so the handler finds it already
    // stopped being shown. The handler is optional and runs last, after the window's own work is
    // done.
    m_player.formUnload();
    if (m_closed)
        m_closed();
}

} // namespace kvx
