#include "audio/timeline/ui/timeline_window.h"

#include "audio/engine/peak_file_writer.h"
#include "audio/timeline/local_file_system.h"
#include "audio/timeline/timeline_editing.h"
#include "audio/timeline/ui/cursor_time_box.h"
#include "audio/timeline/ui/explorer_pane.h"
#include "audio/timeline/ui/selected_player_panel.h"
#include "audio/timeline/ui/timeline_adjust_dialog.h"
#include "audio/timeline/ui/timeline_strip_column.h"
#include "audio/timeline/ui/track_area_drops.h"
#include "audio/timeline/ui/track_area_mouse.h"
#include "audio/timeline/ui/track_area_painter.h"
#include "audio/timeline/ui/track_strip_widget.h"
#include "platform/call_hook.h"
#include "show/settings/settings.h"
#include "widgets/button_colors.h"
#include "widgets/contrast.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kvx {

namespace {

// A plain surface whose painting, clicks and resizes the window handles.
class Surface : public QWidget
{
public:
    std::function<void(QPainter &, const QRect &exposed)> paint;
    std::function<void(int x, int y)> press;
    std::function<void()> resized;

    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        if (!paint)
            return;
        // Each part on its own, clipped to its rectangle: two columns far apart after a jump
        // would otherwise be drawn through a clip of two parts, many times slower.
        for (const QRect &r : e->region()) {
            p.setClipRect(r);
            paint(p, r);
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (press)
            press(int(e->position().x()), int(e->position().y()));
    }
    void resizeEvent(QResizeEvent *) override
    {
        if (resized)
            resized();
    }
};

// The button keeps its face colour and takes a caption colour that reads on it.
void setButtonColour(QPushButton *b, uint32_t rgb)
{
    const QColor face = QColor(toQRgb(rgb));
    const QColor text
        = readableTextColour(face, QApplication::palette(b).color(QPalette::ButtonText));
    // With a border of its own the face is drawn flat, in exactly its colour.
    b->setStyleSheet(QStringLiteral("background-color: %1; color: %2; border: 1px solid #808080; "
                                    "border-radius: 3px; padding: 3px 10px")
                         .arg(face.name(), text.name()));
}

// The pane's state carries from one opening of the window to the next.
bool &explorerShownLast()
{
    static bool shown = false;
    return shown;
}

constexpr uint32_t kButtonGrey = 0xC0C0C0, kPausedYellow = 0xC0FFFF, kPlayingGreen = 0xC0FFC0;

} // namespace

// The scan's caption on the track's picture.
class TimelineWindow::ScanProgress : public PeakProgress
{
public:
    ScanProgress(TimelineWindow &w, int track)
        : m_window(w)
        , m_track(track)
    {
    }
    void setStatus(const QString &text) override
    {
        m_window.m_scanText[size_t(m_track)] = text;
        m_window.m_area->update();
    }
    void setMaximum(int) override { }
    void setValue(int) override { }
    void setBarVisible(bool) override { }
    bool cancelRequested() override { return m_window.m_cancelScan; }

private:
    TimelineWindow &m_window;
    int m_track;
};

TimelineWindow::TimelineWindow(TimelineModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_ownEditing(std::make_unique<TimelineEditing>(model, TrackAreaMouse::systemMouse()))
    , m_editing(m_ownEditing.get())
    , m_pictures(model.trackCount())
    , m_scanText(size_t(model.trackCount()) + 1)
{
    build();
}

TimelineWindow::TimelineWindow(TimelineModel &model, TimelineEditing &editing, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_editing(&editing)
    , m_pictures(model.trackCount())
    , m_scanText(size_t(model.trackCount()) + 1)
{
    build();
}

void TimelineWindow::build()
{
    setWindowTitle(QStringLiteral("WavPlayer Timeline View"));
    setFocusPolicy(Qt::StrongFocus);
    m_painter = std::make_unique<TrackAreaPainter>(m_model, m_editing->editor, m_pictures);
    m_painter->colours = TimelineWindowColours::forTheme(true);

    auto *top = new QHBoxLayout;
    // The cue's heading has a row of its own: beside the buttons a long one was cut off.
    m_cue = new QLabel(this);
    m_cue->setObjectName(QStringLiteral("cueDescription"));
    m_play = new QPushButton(QStringLiteral("Play"), this);
    m_play->setToolTip(QStringLiteral("Play Cue from Cursor Position"));
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setToolTip(QStringLiteral("Stop Cue Playback"));
    m_restart = new QPushButton(QStringLiteral("Restart"), this);
    m_restart->setToolTip(QStringLiteral("Send Cursor to Start of Cue"));
    auto *refresh = new QPushButton(QStringLiteral("Refresh"), this);
    refresh->setToolTip(QStringLiteral("Show the cue selected in the cue list"));
    connect(refresh, &QPushButton::clicked, this, &TimelineWindow::refreshRequested);
    m_follow = new QPushButton(QStringLiteral("Follow"), this);
    m_follow->setToolTip(QStringLiteral("Follow cursor during playback"));
    auto *zoomIn = new QPushButton(QStringLiteral("+"), this);
    zoomIn->setToolTip(QStringLiteral("Zoom In (Show Less Tracks)"));
    auto *zoomNormal = new QPushButton(QStringLiteral("="), this);
    zoomNormal->setToolTip(QStringLiteral("Normal Zoom"));
    auto *zoomOut = new QPushButton(QStringLiteral("-"), this);
    zoomOut->setToolTip(QStringLiteral("Zoom Out (Show More Tracks)"));
    m_length = new QComboBox(this);
    m_length->addItems({ QStringLiteral("15 min"), QStringLiteral("30 min"),
                         QStringLiteral("1 hour"), QStringLiteral("2 hour"),
                         QStringLiteral("3 hour") });
    m_timeBox = new CursorTimeBox(this);
    for (QWidget *w :
         std::initializer_list<QWidget *> { refresh, m_play, m_stop, m_restart, m_follow, zoomIn,
                                            zoomNormal, zoomOut, m_length, m_timeBox }) {
        w->setFocusPolicy(Qt::NoFocus);
        top->addWidget(w);
    }
    top->addStretch();
    setButtonColour(m_play, kButtonGrey);
    setButtonColour(m_follow, 0xC0C000);

    auto *ruler = new Surface(this);
    ruler->setFixedHeight(kRulerHeight);
    ruler->setAttribute(Qt::WA_OpaquePaintEvent);
    ruler->paint = [this](QPainter &p, const QRect &exposed) {
        m_painter->paintRuler(p, exposed, m_ruler->width(), kRulerHeight);
    };
    ruler->press = [this](int x, int) {
        rulerClicked(x);
    };
    m_ruler = ruler;
    m_stripColumn = new TimelineStripColumn(m_model, *m_editing, this);
    connect(m_stripColumn, &TimelineStripColumn::patchPressed, this,
            [this](int track) { showRoutingMenu(track); });
    connect(m_stripColumn, &TimelineStripColumn::routingPressed, this,
            [this](int track) { callHook(routingMixerRequested, track); });
    auto *strips = m_stripColumn;
    m_strips = strips;
    auto *area = new Surface(this);
    area->setMinimumSize(200, 100);
    // It paints every pixel of what it is asked to: nothing behind it is painted first.
    area->setAttribute(Qt::WA_OpaquePaintEvent);
    area->paint = [this](QPainter &p, const QRect &exposed) {
        paintArea(p, exposed);
    };
    area->resized = [this] {
        areaResized();
    };
    m_area = area;
    m_areaMouse = new TrackAreaMouse(m_model, *m_editing, area);
    m_areaMouse->pictureHeight = [this](int n) {
        return m_pictures.size(n).height();
    };
    m_areaMouse->cursorPlaced = [this] {
        setFocus();
        showCursorTime();
        m_area->update();
    };
    m_areaDrops = new TrackAreaDrops(m_model, *m_editing, area);
    m_editing->editor.showTrackMenu = [this](int n) {
        showTrackMenu(n);
    };
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_vScroll = new QScrollBar(Qt::Vertical, this);

    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    grid->addWidget(m_stripColumn->masterPanel(), 0, 0);
    grid->addWidget(m_ruler, 0, 1);
    grid->addWidget(m_strips, 1, 0);
    grid->addWidget(m_area, 1, 1);
    grid->addWidget(m_vScroll, 0, 2, 2, 1);
    grid->addWidget(m_hScroll, 2, 1);
    static const LocalFileSystem kLocalFiles;
    m_explorer = new ExplorerPane(kLocalFiles, this);
    m_explorer->dragStarted = [this](const QString &path) {
        m_editing->drops.explorerDragStarted(path);
    };
    m_explorer->dragEnded = [this] {
        m_editing->drops.explorerDragEnded();
    };
    m_explorer->initWinExplorer();
    grid->addWidget(m_explorer, 0, 3, 3, 1);
    setExplorerVisible(explorerShownLast());
    auto *showExplorer = new QPushButton(QStringLiteral("Files"), this);
    showExplorer->setObjectName(QStringLiteral("showExplorer"));
    showExplorer->setToolTip(QStringLiteral("Show/Hide File Explorer"));
    showExplorer->setFocusPolicy(Qt::NoFocus);
    showExplorer->setMaximumWidth(60);
    auto *adjust = new QPushButton(QStringLiteral("Adjust"), this);
    adjust->setObjectName(QStringLiteral("doAdjust"));
    adjust->setToolTip(QStringLiteral("Multitrack Adjust"));
    adjust->setFocusPolicy(Qt::NoFocus);
    adjust->setMaximumWidth(60);
    connect(adjust, &QPushButton::clicked, this, [this] {
        // Stopped first: the commands refuse while playing.
        m_model.commandStopPlayback();
        TimelineAdjustDialog dialog(m_model, m_editing->commands, this);
        dialog.exec();
        showCursorTime();
        updateScrollBars();
        redrawTracks();
    });
    connect(showExplorer, &QPushButton::clicked, this, [this] {
        explorerShownLast() = !m_explorer->isVisible();
        setExplorerVisible(explorerShownLast());
    });
    m_panel = new SelectedPlayerPanel(m_model, this);
    connect(m_panel, &SelectedPlayerPanel::fadesApplied, this, [this](int track) {
        callHook(m_model.services.fadeCorrected, track);
        // The handles move with the fades: placed again, as after a drag step.
        m_editing->commands.redrawDraggedTrack(track);
    });
    // Beside the selected player panel: the top row keeps its buttons and clock.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_panel, 1);
    bottom->addWidget(adjust);
    bottom->addWidget(showExplorer);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_cue);
    outer->addLayout(top);
    outer->addLayout(grid, 1);
    outer->addLayout(bottom);
    resize(1000, 600);

    connect(m_play, &QPushButton::clicked, this, [this] { m_model.commandStartPlayback(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_model.commandStopPlayback(); });
    connect(m_restart, &QPushButton::clicked, this, [this] {
        m_model.commandRestart();
        updateScrollBars();
        redrawTracks();
    });
    connect(m_follow, &QPushButton::clicked, this, [this] {
        m_model.view.followCursor = !m_model.view.followCursor;
        setButtonColour(m_follow, m_model.view.followCursor ? 0xC0C000 : kButtonGrey);
    });
    auto zoom = [this](int level) {
        m_model.view.setTrackHeightLevel(level);
        updateScrollBars();
        redrawTracks();
    };
    connect(zoomIn, &QPushButton::clicked, this,
            [this, zoom] { zoom(m_model.view.trackHeightLevel - 1); });
    connect(zoomOut, &QPushButton::clicked, this,
            [this, zoom] { zoom(m_model.view.trackHeightLevel + 1); });
    connect(zoomNormal, &QPushButton::clicked, this, [zoom] { zoom(TimelineView::kNormalLevel); });
    connect(m_hScroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_model.view.scrollTo(value * 10);
        redrawTracks();
    });
    connect(m_vScroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_model.view.setVerticalValue(value);
        redrawTracks();
    });
    // The length is a program setting; a new one restarts from the cue's start.
    static constexpr int kMinutes[] = { 15, 30, 60, 120, 180 };
    qint32 &stored = settings().appearance.extendedTimelineMultiplier;
    m_model.view.setExtendedMinutes(stored);
    stored = m_model.view.extendedMinutes;
    m_length->setCurrentIndex(
        int(std::find(std::begin(kMinutes), std::end(kMinutes), stored) - std::begin(kMinutes)));
    connect(m_length, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || index >= 5)
            return;
        m_model.view.setExtendedMinutes(kMinutes[index]);
        settings().appearance.extendedTimelineMultiplier = kMinutes[index];
        m_model.commandRestart();
        showCursorTime();
        updateScrollBars();
        redrawTracks();
    });
    m_model.services.playStateChanged = [this] {
        playStateChanged();
    };
    m_model.services.trackChanged = [this](int n) {
        trackChanged(n);
    };
    m_model.services.viewScrolled = [this] {
        updateScrollBars();
        redrawTracks();
    };
    m_model.services.cursorMoved = [this](int32_t before, bool pageTurned) {
        cursorMoved(before, pageTurned);
    };
    m_model.services.trackSelected = [this](int track) {
        m_panel->showSelectedPlayer(track);
        m_stripColumn->layoutStrips();
    };
    // Every control of the window: the window sees its keys first.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    showCursorTime();
}

TimelineWindow::~TimelineWindow()
{
    m_model.services.playStateChanged = nullptr;
    m_model.services.trackChanged = nullptr;
    m_model.services.viewScrolled = nullptr;
    m_model.services.cursorMoved = nullptr;
    m_model.services.trackSelected = nullptr;
    m_editing->editor.showTrackMenu = nullptr;
    m_editing->editor.startPlayerDrag = nullptr;
}

void TimelineWindow::setExplorerVisible(bool visible)
{
    m_explorer->setVisible(visible);
}

void TimelineWindow::trackChanged(int n)
{
    // A track refilled from its entry (another window changed it) reads its peaks again.
    loadPeaks(n);
    repaintTrack(n);
    m_stripColumn->showDelay(n);
    // A new entry (a drop, a copy) brings its own level; a fader drag is already there.
    const TimelineTrack *t = m_model.track(n);
    if (t && std::abs(t->level - m_editing->strips.state(n).level) > 0.05f)
        m_stripColumn->refreshTrackStrip(n);
    if (n == m_model.selectedTrack())
        m_panel->showSelectedPlayer(n);
    m_area->update();
}

void TimelineWindow::showTrackMenu(int track)
{
    if (!m_model.cueShown())
        return;
    TrackCommands &c = m_editing->commands;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("trackMenu"));
    const auto item = [&menu, commands = &c](const QString &text, void (TrackCommands::*run)()) {
        return menu.addAction(text, [commands, run] { (commands->*run)(); });
    };
    item(QStringLiteral("Set Start at Cursor"), &TrackCommands::menuSetStartCursor);
    item(QStringLiteral("Set End at Cursor"), &TrackCommands::menuSetEndCursor);
    item(QStringLiteral("Move to Cursor"), &TrackCommands::menuMoveToCursor);
    item(QStringLiteral("Move to Origin"), &TrackCommands::menuMoveToOrigin);
    menu.addSeparator();
    item(QStringLiteral("Move All to Origin"), &TrackCommands::menuMoveAllOrigin);
    item(QStringLiteral("Remove Cue Start Offset"), &TrackCommands::menuRemoveOffset);
    menu.addSeparator();
    QAction *disabled = item(QStringLiteral("Player Disabled"), &TrackCommands::menuDisablePlayer);
    disabled->setCheckable(true);
    const TimelineTrack *t = m_model.track(track);
    disabled->setChecked(t && t->disabled);
    menu.addSeparator();
    item(QStringLiteral("Delete"), &TrackCommands::menuDeletePlayer);
    menu.exec(QCursor::pos());
}

void TimelineWindow::showRoutingMenu(int track)
{
    if (!buildRoutingMenu || !m_model.cueShown())
        return;
    const std::vector<TrackMenuItem> items = buildRoutingMenu(track);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("tlRouting"));
    std::vector<QMenu *> parents(items.size() + 1, &menu);
    for (const TrackMenuItem &i : items) {
        QMenu *into
            = i.parent > 0 && size_t(i.parent) < parents.size() ? parents[size_t(i.parent)] : &menu;
        if (i.caption.startsWith(QLatin1Char('-'))) {
            into->addSection(i.caption.mid(1));
            continue;
        }
        const bool hasChildren
            = std::any_of(items.begin(), items.end(),
                          [&i](const TrackMenuItem &c) { return c.parent == i.number; });
        if (hasChildren) {
            QMenu *sub = into->addMenu(i.caption);
            sub->setEnabled(i.enabled);
            parents[size_t(i.number)] = sub;
            const int parent = i.number;
            connect(sub, &QMenu::aboutToHide, this,
                    [this, parent] { callHook(routingSubmenuClosed, parent); });
            continue;
        }
        QAction *a = into->addAction(i.caption);
        a->setEnabled(i.enabled);
        a->setCheckable(i.checked || i.key == QLatin1String("loopall"));
        a->setChecked(i.checked);
        const int number = i.number;
        const int parent = i.parent;
        connect(a, &QAction::triggered, this, [this, number, parent] {
            // The submenu a pick came from closes before the pick is handled.
            if (parent > 0)
                callHook(routingSubmenuClosed, parent);
            callHook(routingItemClicked, number);
        });
    }
    menu.exec(QCursor::pos());
}

const QImage &TimelineWindow::trackImage(int track) const
{
    return m_pictures.image(track);
}

QString TimelineWindow::scanText(int track) const
{
    return track >= 1 && track < int(m_scanText.size()) ? m_scanText[size_t(track)] : QString();
}

const TimelineWindowColours &TimelineWindow::colours() const
{
    return m_painter->colours;
}

void TimelineWindow::updateColourTheme(bool dark)
{
    m_painter->colours = TimelineWindowColours::forTheme(dark);
    m_explorer->applyTheme(dark);
    m_area->update();
    m_ruler->update();
}

void TimelineWindow::showCueTracks(const QString &description)
{
    m_cue->setText(description);
    m_cue->setToolTip(description);
    m_area->setVisible(true);
    m_ruler->setVisible(true);
    for (QPushButton *b : { m_play, m_stop, m_restart })
        b->setEnabled(true);
    showCursorTime();
    areaResized();
    for (int n = 1; n <= m_model.trackCount(); ++n)
        loadPeaks(n);
    m_stripColumn->refreshCueStrips();
    m_panel->showSelectedPlayer(0);
    redrawTracks();
}

void TimelineWindow::showNoCue()
{
    m_cue->setText(QStringLiteral("<No Cue Data to Display>"));
    m_area->setVisible(false);
    m_ruler->setVisible(false);
    for (QPushButton *b : { m_play, m_stop, m_restart })
        b->setEnabled(false);
    m_panel->showSelectedPlayer(0);
    playStateChanged();
}

void TimelineWindow::loadPeaks(int n)
{
    const TimelineTrack *t = m_model.track(n);
    if (!t || !t->hasData || t->peaksLoaded)
        return;
    ScanProgress progress(*this, n);
    m_cancelScan = false;
    m_model.loadTrackPeaks(n, &progress);
    m_scanText[size_t(n)].clear();
}

void TimelineWindow::repaintTrack(int n)
{
    TimelineTrack *t = m_model.track(n);
    const TrackPeaks *peaks = m_model.peaks(n);
    if (t && peaks)
        m_pictures.update(n, *t, *peaks, m_model.view);
}

void TimelineWindow::redrawTracks()
{
    m_model.placeAll();
    // Only the rows in view are painted; every change of the view comes back here.
    const TimelineView &v = m_model.view;
    for (int n = std::max(1, v.firstVisibleTrack);
         n <= std::min(v.lastVisibleTrack, m_model.trackCount()); ++n)
        repaintTrack(n);
    m_area->update();
    m_ruler->update();
    m_stripColumn->layoutStrips();
}

void TimelineWindow::areaResized()
{
    m_model.view.setCanvas(m_area->width(), m_area->height());
    updateScrollBars();
    redrawTracks();
}

void TimelineWindow::updateScrollBars()
{
    const TimelineView &v = m_model.view;
    const QSignalBlocker bh(m_hScroll);
    const QSignalBlocker bv(m_vScroll);
    m_hScroll->setRange(0, v.horizontalScrollMax());
    m_hScroll->setPageStep(v.horizontalLargeChange());
    m_hScroll->setValue(v.viewStartPx / 10);
    const int column = v.trackCount * v.trackPitch;
    m_vScroll->setRange(0, std::max(0, v.verticalMax()));
    m_vScroll->setPageStep(std::max(1, column / 5));
    m_vScroll->setSingleStep(std::max(1, column / 100));
    m_vScroll->setValue(v.verticalValue);
}

void TimelineWindow::paintArea(QPainter &p, const QRect &exposed)
{
    m_painter->paintArea(p, exposed, m_area->size(), m_scanText);
}

void TimelineWindow::rulerClicked(int x)
{
    setFocus(); // Space acts wherever the window was clicked
    if (!m_model.cueShown())
        return;
    m_model.placeCursor(x);
    showCursorTime();
    m_area->update();
}

void TimelineWindow::showCursorTime()
{
    m_timeBox->showTime(m_model.view.cursorText());
}

void TimelineWindow::playStateChanged()
{
    switch (m_model.playState()) {
    case TimelineModel::PlayState::Stopped:
        setButtonColour(m_play, kButtonGrey);
        break;
    case TimelineModel::PlayState::Starting:
        setButtonColour(m_play, kPausedYellow);
        break;
    case TimelineModel::PlayState::Playing:
        setButtonColour(m_play, kPlayingGreen);
        break;
    }
}

void TimelineWindow::cursorMoved(int32_t before, bool pageTurned)
{
    if (pageTurned) {
        updateScrollBars();
        redrawTracks();
    } else {
        // Only the columns the line leaves and enters are painted again: one rectangle over
        // both for a step (a few pixels), as the painter copies into one part far faster.
        const int after = m_model.view.cursorViewPixel();
        if (std::abs(after - before) <= 8) {
            m_area->update(std::min(before, after), 0, std::abs(after - before) + 1,
                           m_area->height());
        } else {
            m_area->update(before, 0, 1, m_area->height());
            m_area->update(after, 0, 1, m_area->height());
        }
    }
    showCursorTime();
}

bool TimelineWindow::windowKey(int key)
{
    switch (key) {
    case Qt::Key_Space:
        m_model.togglePlayback();
        return true;
    case Qt::Key_Delete:
        // A text box keeps its own Delete: correcting a fade time never clears a player.
        if (qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            return false;
        m_editing->commands.deleteSelectedPlayer();
        return true;
    case Qt::Key_Escape:
        if (m_model.scanning())
            m_cancelScan = true; // the scan stops and the track stays without its waveform
        else
            callHook(escapePressed);
        return true;
    default:
        return false;
    }
}

void TimelineWindow::keyPressEvent(QKeyEvent *event)
{
    if (windowKey(event->key()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool TimelineWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched != this
        && windowKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TimelineWindow::closeEvent(QCloseEvent *event)
{
    m_model.windowClosed();
    emit closed();
    QWidget::closeEvent(event);
}

} // namespace kvx
