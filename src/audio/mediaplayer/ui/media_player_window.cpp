/*
 * Builds the player window and keeps it in step with the player behind it. The constructor creates
 * the widgets, gives them object names and wires button signals straight to slots of m_player.
 * Data comes back the other way: displayChanged runs refresh(), which copies the whole display
 * struct into the widgets. No playback state is held here, so a button press shows an effect only
 * once the player has changed its display.
 */
#include "audio/mediaplayer/ui/media_player_window.h"

#include "audio/mediaplayer/media_player.h"
#include "widgets/icon_button_row.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>

namespace kvx {

MediaPlayerWindow::MediaPlayerWindow(MediaPlayer &player, QWidget *parent)
    : QWidget(parent)
    , m_player(player)
{
    setWindowTitle(QStringLiteral("Media Player (Legacy)"));
    setObjectName(QStringLiteral("mediaPlayer"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);

    // The first string of each entry is the name button() looks up below, so renaming one here
    // means renaming it in the connects and in refresh() too.
    QHBoxLayout *row
        = iconButtonRow(this,
                        {
                            { "Rewind", "Rewind", QStyle::SP_MediaSeekBackward },
                            { "Forward", "Forward", QStyle::SP_MediaSeekForward },
                            { "stop", "Stop", QStyle::SP_MediaStop },
                            { "Pause", "Pause", QStyle::SP_MediaPause },
                            { "Ply", "Play", QStyle::SP_MediaPlay },
                            { "Clear", "Remove the cue's file", QStyle::SP_DialogDiscardButton },
                            { "OpenWav", "Attach a file to the cue", QStyle::SP_DialogOpenButton },
                        });
    row->addStretch();
    grid->addLayout(row, 0, 0, 1, 3);

    // The boxes are display only: read-only, and without focus so that key presses don't end up in
    // them.
    auto addBox = [this](const char *name, const char *text) {
        auto *e = new QLineEdit(QLatin1String(text), this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    grid->addWidget(addBox("fileplay", "<No File Playing>"), 1, 0, 1, 3);
    m_prog = new QProgressBar(this);
    m_prog->setObjectName(QStringLiteral("waveprog"));
    m_prog->setTextVisible(false);
    grid->addWidget(m_prog, 2, 0, 1, 3);
    grid->addWidget(addBox("cuenum", "Cue: 0.00"), 3, 0);
    grid->addWidget(addBox("posit", "00:00 / 00:00"), 3, 1);
    auto *autoRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral(" Autoplay:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_auto = new QCheckBox(this);
    m_auto->setObjectName(QStringLiteral("auto"));
    m_auto->setChecked(true);
    autoRow->addWidget(label);
    autoRow->addWidget(m_auto);
    grid->addLayout(autoRow, 3, 2);
    grid->addWidget(addBox("Dispfname", "<No File Selected>"), 4, 0, 1, 3);

    connect(button(QStringLiteral("Ply")), &QToolButton::clicked, &m_player,
            &MediaPlayer::plyClick);
    connect(button(QStringLiteral("stop")), &QToolButton::clicked, &m_player,
            &MediaPlayer::stpClick);
    connect(button(QStringLiteral("Pause")), &QToolButton::clicked, &m_player,
            &MediaPlayer::pauseClick);
    connect(button(QStringLiteral("Clear")), &QToolButton::clicked, &m_player,
            &MediaPlayer::clearClick);
    connect(button(QStringLiteral("OpenWav")), &QToolButton::clicked, &m_player,
            &MediaPlayer::openWavClick);
    // Seeking lasts as long as the button is held, hence pressed and released instead of clicked.
    // Qt also emits released when the pointer is dragged off the button, which ends the seek.
    connect(button(QStringLiteral("Forward")), &QToolButton::pressed, &m_player,
            &MediaPlayer::forwardMouseDown);
    connect(button(QStringLiteral("Forward")), &QToolButton::released, &m_player,
            &MediaPlayer::forwardMouseUp);
    connect(button(QStringLiteral("Rewind")), &QToolButton::pressed, &m_player,
            &MediaPlayer::rewindMouseDown);
    connect(button(QStringLiteral("Rewind")), &QToolButton::released, &m_player,
            &MediaPlayer::rewindMouseUp);
    // Only the operator's click stores Autoplay; refresh() sets the box without it.
    connect(m_auto, &QCheckBox::clicked, &m_player, &MediaPlayer::autoClick);
    connect(&m_player, &MediaPlayer::displayChanged, this, &MediaPlayerWindow::refresh);
    // Has to come after all widgets exist, because refresh() dereferences every lookup. It
    // replaces the starting texts with the player's present state, which may have changed before
    // the window was made.
    refresh();
}

// Searches all descendants by object name and returns null for an unknown name.
QToolButton *MediaPlayerWindow::button(const QString &name) const
{
    return findChild<QToolButton *>(name);
}

QLineEdit *MediaPlayerWindow::box(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

void MediaPlayerWindow::refresh()
{
    const MediaPlayerDisplay &d = m_player.display();
    box(QStringLiteral("Dispfname"))->setText(d.dispfname);
    box(QStringLiteral("posit"))->setText(d.posit);
    box(QStringLiteral("fileplay"))->setText(d.fileplay);
    box(QStringLiteral("cuenum"))->setText(d.cuenum);
    m_auto->setChecked(d.autoTicked);
    // A maximum of 0 would turn QProgressBar into a busy indicator, so an empty display gets 1.
    m_prog->setMaximum(std::max(1, int(d.progMax)));
    // QProgressBar ignores values outside its range, so the value is pinned to the maximum set
    // just before: 250.3 of 200.7 becomes 200 of 200.
    m_prog->setValue(std::clamp(int(d.progValue), 0, m_prog->maximum()));
    button(QStringLiteral("Ply"))->setEnabled(d.plyEnabled);
    button(QStringLiteral("Pause"))->setEnabled(d.pauseEnabled);
    button(QStringLiteral("stop"))->setEnabled(d.stopEnabled);
    button(QStringLiteral("Rewind"))->setEnabled(d.seekEnabled);
    button(QStringLiteral("Forward"))->setEnabled(d.seekEnabled);
}

// Escape is passed on as 27, its ASCII code and not Qt's key value, and goes no further. Other
// keys take the normal QWidget route.
void MediaPlayerWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        m_player.keyPress(27);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Runs for any close, including one made from code. Qt hides the window only after this returns,
// so the handler still finds it visible.
void MediaPlayerWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_closed)
        m_closed();
}

} // namespace kvx
