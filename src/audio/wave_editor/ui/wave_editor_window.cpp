/*
 * Shows a wave file with its markers, loops and events, and turns clicks, keys and buttons into
 * calls on a WaveEditor. displayWave() opens the file and fills the controls; from then on
 * m_viewReady lets the handlers work, until closeEvent() lowers it. Editing goes through the
 * editor's markers or events, after which texts and pictures are redrawn from the editor. Playback
 * runs in a WaveAudition, which a timer polls through auditionTick() to move the cursor and
 * meters. Positions are counted in points, 100 to the second, and the wave view shows one point
 * per pixel column.
 */
#include "audio/wave_editor/ui/wave_editor_window.h"

#include "audio/control/player_entry.h"
#include "audio/engine/peak_file_writer.h"
#include "audio/wave_editor/ui/wave_event_editors.h"
#include "audio/wave_editor/ui/wave_painter.h"
#include "audio/wave_editor/ui/wave_picture.h"
#include "audio/wave_editor/wave_audition.h"
#include "audio/wave_editor/wave_editor.h"
#include "audio/wave_editor/wave_time_text.h"
#include "audio/wave_editor/wave_view_math.h"
#include "platform/call_hook.h"
#include "platform/numeric/numeric.h"
#include "widgets/contrast.h"
#include "widgets/editable_grid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvx {

namespace {

// The scan's progress on the window's label and bar; Cancel stops it.
class ScanProgress : public PeakProgress
{
public:
    // Keeps a reference to the window's cancel flag and not a copy, so a Cancel click handled
    // during the scan is seen by the next cancelRequested(). The flag must outlive this object.
    ScanProgress(QLabel *label, QProgressBar *bar, QPushButton *cancel, const bool &cancelled)
        : m_label(label)
        , m_bar(bar)
        , m_cancel(cancel)
        , m_cancelled(cancelled)
    {
    }
    void setStatus(const QString &text) override
    {
        m_label->setText(text);
        // displayWave() hides the label after each scan, so each new text has to show it again.
        m_label->setVisible(true);
    }
    void setMaximum(int maximum) override { m_bar->setMaximum(maximum); }
    void setValue(int value) override { m_bar->setValue(value); }
    void setBarVisible(bool visible) override
    {
        // Cancel appears and vanishes with the bar, so it is offered only while progress is being
        // shown.
        m_bar->setVisible(visible);
        m_cancel->setVisible(visible);
    }
    bool cancelRequested() override { return m_cancelled; }

private:
    QLabel *m_label;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    const bool &m_cancelled;
};

// A lit button: its face colour, and a caption colour that reads on it in either theme.
QString faceStyle(const QPushButton *b, const QColor &face)
{
    // Asks for the application's palette for this kind of widget, not the button's own, so that a
    // colour from an earlier style sheet does not feed into the choice.
    const QColor text
        = readableTextColour(face, QApplication::palette(b).color(QPalette::ButtonText));
    // With a border of its own the face is drawn flat, in exactly its colour.
    return QStringLiteral("background-color: %1; color: %2; border: 1px solid #808080; "
                          "border-radius: 3px; padding: 3px 10px")
        .arg(face.name(), text.name());
}

QToolButton *arrow(const QString &name, Qt::ArrowType type, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(type);
    // While the arrow is held down it keeps emitting clicked, so each repeat becomes one more
    // spin() step.
    b->setAutoRepeat(true);
    return b;
}

// Both tables are indexed by int(WaveMarker) and must follow the order of that enumeration. The
// names also form the arrows' object names, for example startPtFrameDown and startTimeUp.
const char *const kSampleNames[6] = { "startPt", "endPt", "inPt", "outPt", "in2Pt", "out2Pt" };
const char *const kTimeNames[6]
    = { "startTime", "endTime", "inTime", "outTime", "in2Time", "out2Time" };

// The MDI frame around the window, or the window itself when it stands alone.
QWidget *frameOf(QWidget *w)
{
    QWidget *parent = w->parentWidget();
    return parent && parent->inherits("QMdiSubWindow") ? parent : w;
}

} // namespace

// The two boxes of one marker, so showMarkerTexts() can reach them by marker index. The widgets
// belong to their Qt parent; the struct only points to them.
struct WaveEditorWindow::MarkerRow
{
    QLineEdit *samples = nullptr;
    QLineEdit *time = nullptr;
};

// A null audition is allowed: the window then shows and edits, while the playback functions return
// at once. build() must come before the loop over the children, because the event filter reaches
// only widgets that exist at that moment.
WaveEditorWindow::WaveEditorWindow(WaveEditor &editor, WaveAudition *audition, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_audition(audition)
{
    setObjectName(QStringLiteral("waveDisplay"));
    setWindowTitle(QStringLiteral("Waveform Viewer"));
    build();
    m_timer = new QTimer(this);
    // The timer is only prepared here. startEditorPlayback() starts it, and the tick that finds
    // playback ended stops it.
    m_timer->setInterval(30);
    connect(m_timer, &QTimer::timeout, this, [this] { auditionTick(); });
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Defined in this file because deleting the marker rows needs the complete MarkerRow.
WaveEditorWindow::~WaveEditorWindow() = default;

const QImage &WaveEditorWindow::waveImage() const
{
    return m_wave->image();
}

const QImage &WaveEditorWindow::overviewImage() const
{
    return m_overview->image();
}

// Creates the controls from top to bottom and wires them. Nothing is loaded yet, so the handlers
// that need a wave test m_viewReady first.
void WaveEditorWindow::build()
{
    auto *top = new QVBoxLayout(this);
    m_fileInfo = new QLabel(QStringLiteral("<wavefile information>"), this);
    m_fileInfo->setObjectName(QStringLiteral("fileInfo"));
    m_fileInfo->setTextFormat(Qt::PlainText);
    top->addWidget(m_fileInfo);

    m_overTime = new WavePicture(WavePainter::overviewTimeScale(), this);
    m_overTime->setObjectName(QStringLiteral("overallTime"));
    top->addWidget(m_overTime);
    m_overview = new WavePicture(WavePainter::emptyOverview(), this);
    m_overview->setObjectName(QStringLiteral("PicOverall"));
    top->addWidget(m_overview);
    QImage editTime(804, 25, QImage::Format_RGB32);
    editTime.fill(WavePainter::kTimeStripBack);
    m_strip = new WavePicture(editTime, this);
    m_strip->setObjectName(QStringLiteral("editTime"));
    top->addWidget(m_strip);
    m_wave = new WavePicture(WavePainter::emptyWaveView(), this);
    m_wave->setObjectName(QStringLiteral("PicWave"));
    top->addWidget(m_wave);
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setObjectName(QStringLiteral("hscroll1"));
    // A provisional range; displayWave() sets the one that fits the file.
    m_scroll->setRange(0, 32767);
    top->addWidget(m_scroll);

    auto *bottom = new QHBoxLayout;
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("markerTabs"));
    m_tabs->addTab(buildTrimTab(), QStringLiteral("Trim"));
    m_tabs->addTab(buildLoopTab(1), QStringLiteral("Loop 1"));
    m_tabs->addTab(buildLoopTab(2), QStringLiteral("Loop 2"));
    m_tabs->addTab(buildEventsTab(), QStringLiteral("Events"));
    bottom->addWidget(m_tabs, 1);

    auto *transport = new QGridLayout;
    m_play = new QPushButton(QStringLiteral("Play"), this);
    m_play->setObjectName(QStringLiteral("play"));
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("stop"));
    m_loopActive = new QPushButton(QStringLiteral("Loop"), this);
    m_loopActive->setObjectName(QStringLiteral("loopActive"));
    m_cursorSamples = new QLineEdit(this);
    m_cursorSamples->setObjectName(QStringLiteral("cursorSamples"));
    m_cursorSamples->setToolTip(QStringLiteral("Current Position (Samples)"));
    m_cursorTime = new QLineEdit(this);
    m_cursorTime->setObjectName(QStringLiteral("cursorTime"));
    m_cursorTime->setToolTip(QStringLiteral("Current Position (Time)"));
    m_meterLeft = new QProgressBar(this);
    m_meterLeft->setObjectName(QStringLiteral("peakLevelL"));
    m_meterRight = new QProgressBar(this);
    m_meterRight->setObjectName(QStringLiteral("peakLevelR"));
    for (QProgressBar *m : { m_meterLeft, m_meterRight }) {
        m->setRange(0, 33000);
        m->setTextVisible(false);
    }
    transport->addWidget(m_play, 0, 0);
    transport->addWidget(m_stop, 0, 1);
    transport->addWidget(m_loopActive, 0, 2);
    transport->addWidget(m_cursorSamples, 1, 0, 1, 3);
    transport->addWidget(m_cursorTime, 2, 0, 1, 3);
    transport->addWidget(m_meterLeft, 3, 0, 1, 3);
    transport->addWidget(m_meterRight, 4, 0, 1, 3);
    bottom->addLayout(transport);
    top->addLayout(bottom);

    auto *scan = new QHBoxLayout;
    m_scanLabel = new QLabel(this);
    m_scanLabel->setObjectName(QStringLiteral("scanlabel"));
    m_scanProgress = new QProgressBar(this);
    m_scanProgress->setObjectName(QStringLiteral("scanProgress"));
    m_scanProgress->hide();
    m_cancelScan = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelScan->setObjectName(QStringLiteral("cancelScan"));
    m_cancelScan->hide();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("labstatus"));
    scan->addWidget(m_scanLabel);
    scan->addWidget(m_scanProgress, 1);
    scan->addWidget(m_cancelScan);
    scan->addWidget(m_status);
    top->addLayout(scan);

    connect(m_cancelScan, &QPushButton::clicked, this, [this] { m_cancelRequested = true; });
    // Runs when the operator moves the bar. Code that moves the view itself sets the bar under a
    // QSignalBlocker, so this handler does not scroll a second time.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_viewReady)
            return;
        m_editor.scrollTo(value);
        redrawWaveView();
        // The view was repainted without its cursor line, so the line is added again, but only for
        // a cursor strictly between the start and end markers. With the view at 2500 and the
        // cursor at 2600 it goes into column 100.
        const WaveMarkerSet &mk = m_editor.markers();
        if (mk.mark(WaveMarker::Start) < m_editor.cursorPos
            && m_editor.cursorPos < mk.mark(WaveMarker::End)) {
            m_cursorX = m_editor.cursorPos - m_editor.viewStart;
            WavePainter(m_editor).drawWaveCursor(m_wave->image(), m_cursorX);
        }
        m_wave->refresh();
    });
    m_overview->pressed = [this](Qt::MouseButton b, double x) {
        if (b == Qt::RightButton || !m_viewReady)
            return;
        m_editor.overviewClick(x);
        redrawWaveView();
        // The bar counts in tens of points. Unblocked, a view start of 1234 would set the bar to
        // 123 and the handler would scroll again from that rounded value.
        const QSignalBlocker block(m_scroll);
        m_scroll->setValue(m_editor.viewStart / 10);
    };
    m_wave->pressed = [this](Qt::MouseButton b, double x) {
        if (b == Qt::RightButton || !m_viewReady)
            return;
        // During playback the click goes to the audition, which gets the column; otherwise it
        // moves the resting cursor.
        if (m_audition && m_audition->playMode() > 0) {
            m_audition->clickAt(int(x));
            return;
        }
        // The old position and line columns are kept because moveCursorLines() needs them to
        // restore what lay under the old lines.
        const int32_t oldPos = m_editor.cursorPos;
        m_editor.setCursorFromClick(x);
        const int32_t newPos = m_editor.cursorPos;
        m_editor.cursorPos = oldPos;
        const int oldX = m_cursorX, oldOverviewX = m_overviewCursorX;
        m_editor.cursorPos = newPos;
        moveCursorLines(oldPos, oldX, oldOverviewX);
    };
    m_wave->released = [this](Qt::MouseButton b, QPoint global) {
        if (b != Qt::RightButton || !m_viewReady)
            return;
        // The hook gets the first chance and suppresses the built-in menu by returning true. The
        // menu belongs to the release of the right button, which is why both press handlers ignore
        // that button.
        if (!hooks.popupMenu || !hooks.popupMenu(global))
            m_menu->popup(global);
    };
    m_wave->keyPressed = [this](int key) {
        switch (key) {
        case Qt::Key_S:
            setMarkerFromCursor(WaveMarker::Start);
            break;
        case Qt::Key_E:
            setMarkerFromCursor(WaveMarker::End);
            break;
        case Qt::Key_I:
            setMarkerFromCursor(WaveMarker::Loop1In);
            break;
        case Qt::Key_O:
            setMarkerFromCursor(WaveMarker::Loop1Out);
            break;
        default:
            break;
        }
    };
    // One button for both: it stops whatever plays, else it plays from the cursor to the end of
    // the file (mode 1). Focus returns to the picture so the marker keys work right after the
    // click.
    connect(m_play, &QPushButton::clicked, this, [this] {
        if (m_audition && m_audition->playMode() != 0)
            stopEditorPlayback();
        else
            startEditorPlayback(1);
        m_wave->setFocus();
    });
    // The first press stops playback; a press while nothing plays sends the cursor to the start
    // position.
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (m_audition && m_audition->playMode() >= 1)
            stopEditorPlayback();
        else
            jumpStartPosition();
    });
    // Only asks the audition to leave its loops; the button's light follows in auditionTick().
    connect(m_loopActive, &QPushButton::clicked, this, [this] {
        if (m_audition)
            m_audition->cancelLoops();
    });
    buildMenu();
}

// Builds the row for one marker: two boxes, two pairs of arrows and a Set button. It also
// registers the boxes in m_rows under the marker's index, so each of the six markers must get its
// row before showMarkerTexts() runs.
QWidget *WaveEditorWindow::markerRow(WaveMarker m, const QString &label, const QString &setTip)
{
    auto *w = new QWidget(this);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    const int i = int(m);
    auto r = std::make_unique<MarkerRow>();
    // Both boxes only show the marker: it moves by the buttons, keys and arrows.
    r->samples = new QLineEdit(w);
    r->samples->setObjectName(QLatin1String(kSampleNames[i]));
    r->samples->setReadOnly(true);
    r->time = new QLineEdit(w);
    r->time->setObjectName(QLatin1String(kTimeNames[i]));
    r->time->setReadOnly(true);
    auto *set = new QPushButton(QStringLiteral("Set"), w);
    set->setToolTip(setTip);
    row->addWidget(new QLabel(label, w));
    row->addWidget(r->samples);
    auto *frameDown = arrow(QStringLiteral("%1FrameDown").arg(kSampleNames[i]), Qt::LeftArrow, w);
    auto *frameUp = arrow(QStringLiteral("%1FrameUp").arg(kSampleNames[i]), Qt::RightArrow, w);
    row->addWidget(frameDown);
    row->addWidget(frameUp);
    row->addWidget(new QLabel(QStringLiteral("Time (m:s:h):"), w));
    row->addWidget(r->time);
    auto *timeDown = arrow(QStringLiteral("%1Down").arg(kTimeNames[i]), Qt::LeftArrow, w);
    auto *timeUp = arrow(QStringLiteral("%1Up").arg(kTimeNames[i]), Qt::RightArrow, w);
    row->addWidget(timeDown);
    row->addWidget(timeUp);
    row->addWidget(set);
    // The second argument tells spin() which box the arrow belongs to: false for samples, true for
    // time.
    connect(frameDown, &QToolButton::clicked, this, [this, m] { spin(m, false, -1); });
    connect(frameUp, &QToolButton::clicked, this, [this, m] { spin(m, false, +1); });
    connect(timeDown, &QToolButton::clicked, this, [this, m] { spin(m, true, -1); });
    connect(timeUp, &QToolButton::clicked, this, [this, m] { spin(m, true, +1); });
    connect(set, &QPushButton::clicked, this, [this, m] { setMarkerFromCursor(m); });
    // The controls of loop markers are collected per loop, loop 1 at index 0 and loop 2 at index
    // 1, so setLoopControlsEnabled() can switch them together. Start and End are in neither group
    // and stay usable.
    if (m != WaveMarker::Start && m != WaveMarker::End) {
        const int loop = m == WaveMarker::Loop2In || m == WaveMarker::Loop2Out ? 2 : 1;
        for (QWidget *c :
             std::initializer_list<QWidget *> { frameDown, frameUp, timeDown, timeUp, set })
            m_loopControls[size_t(loop - 1)].push_back(c);
    }
    m_rows[size_t(i)] = std::move(r);
    return w;
}

QWidget *WaveEditorWindow::buildTrimTab()
{
    auto *tab = new QWidget(this);
    auto *v = new QVBoxLayout(tab);
    v->addWidget(markerRow(WaveMarker::Start, QStringLiteral("(S) Set Start Samples:"),
                           QStringLiteral("Set Start Point to Current Cursor Position")));
    v->addWidget(markerRow(WaveMarker::End, QStringLiteral("(E) Set End Samples:"),
                           QStringLiteral("Set End Point to Current Cursor Position")));
    auto *resets = new QHBoxLayout;
    auto *resetStart = new QPushButton(QStringLiteral("Reset to Start of File"), tab);
    resetStart->setObjectName(QStringLiteral("buttonResetStart"));
    resetStart->setToolTip(QStringLiteral("Reset Start Position to beginning of file"));
    auto *resetEnd = new QPushButton(QStringLiteral("Reset to End of File"), tab);
    resetEnd->setObjectName(QStringLiteral("buttonResetEnd"));
    resetEnd->setToolTip(QStringLiteral("Reset End Position to end of file"));
    resets->addWidget(resetStart);
    resets->addWidget(resetEnd);
    v->addLayout(resets);
    // A reset can move the marker any distance, so both pictures are redrawn in full instead of
    // one column.
    connect(resetStart, &QPushButton::clicked, this, [this] {
        m_editor.markers().resetStart();
        afterMarkerChange(true);
    });
    connect(resetEnd, &QPushButton::clicked, this, [this] {
        m_editor.markers().resetEnd();
        afterMarkerChange(true);
    });
    return tab;
}

// Serves both loops: loop must be 1 or 2, and the arrays are indexed with loop - 1.
QWidget *WaveEditorWindow::buildLoopTab(int loop)
{
    auto *tab = new QWidget(this);
    auto *v = new QVBoxLayout(tab);
    auto *head = new QHBoxLayout;
    auto *type = new QComboBox(tab);
    type->setObjectName(loop == 1 ? QStringLiteral("loopType") : QStringLiteral("loop2Type"));
    type->setToolTip(QStringLiteral("Set Loop Type"));
    type->addItems({ QStringLiteral("No Loop"), QStringLiteral("Loop Until Exit"),
                     QStringLiteral("Play Set Times") });
    auto *repeats = new QLineEdit(QStringLiteral("2"), tab);
    repeats->setObjectName(loop == 1 ? QStringLiteral("loopRepeats")
                                     : QStringLiteral("loop2Repeats"));
    repeats->setToolTip(QStringLiteral("Set How Many Loops"));
    head->addWidget(type);
    head->addWidget(new QLabel(QStringLiteral("Play Count:"), tab));
    head->addWidget(repeats);
    v->addLayout(head);
    v->addWidget(markerRow(WaveMarkerSet::loopIn(loop), QStringLiteral("(I) In Samples:"),
                           QStringLiteral("Set Loop \"In\" Point")));
    v->addWidget(markerRow(WaveMarkerSet::loopOut(loop), QStringLiteral("(O) Out Samples:"),
                           QStringLiteral("Set Loop \"Out\" Position")));
    auto *fromStart = new QPushButton(QStringLiteral("In = Start"), tab);
    fromStart->setToolTip(QStringLiteral("Set Loop In to Start Position"));
    auto *fromEnd = new QPushButton(QStringLiteral("Out = End"), tab);
    fromEnd->setToolTip(QStringLiteral("Set Loop Out to End Position"));
    auto *h = new QHBoxLayout;
    h->addWidget(fromStart);
    h->addWidget(fromEnd);
    v->addLayout(h);
    m_loopType[size_t(loop - 1)] = type;
    m_loopRepeats[size_t(loop - 1)] = repeats;
    // The type box is left out on purpose of the group: with "No Loop" chosen the group is
    // disabled, and the type box is the way to turn the loop on again.
    for (QWidget *c : std::initializer_list<QWidget *> { repeats, fromStart, fromEnd })
        m_loopControls[size_t(loop - 1)].push_back(c);
    // activated reports only the operator's choice. loadControls() can therefore set the index
    // without triggering this, and calls chooseLoopType() itself.
    connect(type, &QComboBox::activated, this,
            [this, loop](int index) { chooseLoopType(loop, index); });
    // Each typed change goes to the marker set at once; on leaving the box, the text is replaced
    // by the one playCountOnLeave() returns. Setting the text from code does not raise textEdited.
    connect(repeats, &QLineEdit::textEdited, this,
            [this, loop](const QString &t) { m_editor.markers().setPlayCountText(loop, t); });
    connect(repeats, &QLineEdit::editingFinished, this, [this, loop, repeats] {
        repeats->setText(m_editor.markers().playCountOnLeave(loop, repeats->text()));
    });
    connect(fromStart, &QPushButton::clicked, this, [this, loop] {
        m_editor.markers().setLoopInFromStart(loop);
        // The marker texts are refreshed in any case, but the pictures only when the loop is in
        // use.
        afterMarkerChange(m_editor.markers().loopType(loop) != 0);
    });
    connect(fromEnd, &QPushButton::clicked, this, [this, loop] {
        m_editor.markers().setLoopOutFromEnd(loop);
        afterMarkerChange(m_editor.markers().loopType(loop) != 0);
    });
    return tab;
}

QWidget *WaveEditorWindow::buildEventsTab()
{
    auto *tab = new QWidget(this);
    auto *v = new QVBoxLayout(tab);
    m_grid = new EditableGrid(tab);
    m_grid->setObjectName(QStringLiteral("gridEvents"));
    // fillEventGrid() writes the cells by these column names, so the two have to agree.
    m_grid->addColumn(QStringLiteral("id"), QStringLiteral("ID"), 30);
    m_grid->addColumn(QStringLiteral("samples"), QStringLiteral("Samples"), 100);
    m_grid->addColumn(QStringLiteral("time"), QStringLiteral("Time"), 100);
    m_grid->addColumn(QStringLiteral("action"), QStringLiteral("Action"), 100);
    m_grid->addColumn(QStringLiteral("target"), QStringLiteral("Target"), 100);
    v->addWidget(m_grid);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("Add"), tab);
    add->setObjectName(QStringLiteral("buttonAddEvent"));
    add->setToolTip(QStringLiteral("Add an event marker at the current cursor position"));
    auto *update = new QPushButton(QStringLiteral("Update"), tab);
    update->setObjectName(QStringLiteral("buttonUpdateEvent"));
    update->setToolTip(
        QStringLiteral("Update the selected event position to the current cursor position"));
    auto *del = new QPushButton(QStringLiteral("Delete"), tab);
    del->setObjectName(QStringLiteral("buttonDeleteEvent"));
    del->setToolTip(QStringLiteral("Delete the selected event"));
    buttons->addWidget(add);
    buttons->addWidget(update);
    buttons->addWidget(del);
    v->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] { addEventAtCursor(); });
    connect(update, &QPushButton::clicked, this, [this] { moveEventToCursor(); });
    connect(del, &QPushButton::clicked, this, [this] { deleteSelectedEvent(); });
    // The editors change events from within the grid and report back: markMoved gives the old
    // position, whose column must be repainted, and rowsChanged asks for the rows to be written
    // again.
    m_eventEditors = new WaveEventEditors(m_editor, *m_grid, tab);
    m_eventEditors->markMoved = [this](int32_t oldMark) {
        redrawMarkerColumn(oldMark);
    };
    m_eventEditors->rowsChanged = [this] {
        fillEventGrid();
    };
    return tab;
}

// Builds the context menu once; displayWave() does not change it. The letters at the end of the
// texts are plain captions, not shortcuts: the picture's key handler and windowKey() act on the
// keys.
void WaveEditorWindow::buildMenu()
{
    m_menu = new QMenu(this);
    const auto item = [this](const QString &text, std::function<void()> f) {
        connect(m_menu->addAction(text), &QAction::triggered, this, std::move(f));
    };
    item(QStringLiteral("Set as Start Point                    S"),
         [this] { setMarkerFromCursor(WaveMarker::Start); });
    item(QStringLiteral("Set as End Point                      E"),
         [this] { setMarkerFromCursor(WaveMarker::End); });
    item(QStringLiteral("Set as Loop In Point                I"),
         [this] { setMarkerFromCursor(WaveMarker::Loop1In); });
    item(QStringLiteral("Set as Loop Out Point            O"),
         [this] { setMarkerFromCursor(WaveMarker::Loop1Out); });
    m_menu->addSeparator();
    item(QStringLiteral("Cursor to Start Position"), [this] { jumpStartPosition(); });
    item(QStringLiteral("Cursor to End Position"), [this] { jumpEndPosition(); });
    item(QStringLiteral("Jump to Cursor"), [this] { jumpCurrentPosition(); });
    m_menu->addSeparator();
    // The numbers are playback modes: 1 cursor to file end, 2 cue range, 3 cursor to cue end, 4
    // from file start, 5 from loop in.
    item(QStringLiteral("Play Cue Range                      P"),
         [this] { startEditorPlayback(2); });
    item(QStringLiteral("Play from Loop In"), [this] { startEditorPlayback(5); });
    item(QStringLiteral("Play from File Start"), [this] { startEditorPlayback(4); });
    item(QStringLiteral("Play from Cursor to Cue End"), [this] { startEditorPlayback(3); });
    item(QStringLiteral("Play from Cursor to File End"), [this] { startEditorPlayback(1); });
    m_menu->addSeparator();
    // A disabled entry that serves as a heading for the three copy commands below it.
    m_menu->addAction(QStringLiteral("Copy Markers"))->setEnabled(false);
    item(QStringLiteral("Copy Start Point to All Players in Cue"), [this] { copyStartMarkers(); });
    item(QStringLiteral("Copy End Point to All Players in Cue"), [this] { copyEndMarkers(); });
    item(QStringLiteral("Copy Loop Settings to All Players in Cue"),
         [this] { copyLoopSettings(); });
}

void WaveEditorWindow::copyStartMarkers()
{
    if (!m_viewReady)
        return;
    m_editor.copyStartMarkers();
    // The hook runs after the editor has copied, so its receiver finds the new values.
    callHook(hooks.entriesCopied);
    // Every track of the cue may have moved its start: the close redraws the whole timeline.
    m_openedFrom = kWholeTimeline;
}

void WaveEditorWindow::copyEndMarkers()
{
    if (!m_viewReady)
        return;
    m_editor.copyEndMarkers();
    callHook(hooks.entriesCopied);
    m_openedFrom = kWholeTimeline;
}

void WaveEditorWindow::copyLoopSettings()
{
    // The timeline draws no loops: what the close redraws stays as it was.
    if (!m_viewReady)
        return;
    m_editor.copyLoopSettings();
    callHook(hooks.entriesCopied);
}

// Opens one player's wave and returns false if the editor cannot open it. m_viewReady is lowered
// first and raised last: in between, picture, scroll bar and controls may belong to different
// files, and the handlers must not act on them. The window is shown before opening so the scan's
// progress can be seen.
bool WaveEditorWindow::displayWave(int player, int column)
{
    m_viewReady = false;
    frameOf(this)->show();
    show();
    frameOf(this)->raise();
    if (hooks.opened)
        hooks.opened();
    const bool loop2 = hooks.loop2Enabled && hooks.loop2Enabled();
    // Tab 2 holds loop 2. When that loop is not enabled, the first loop's tab drops its number. A
    // missing hook counts as not enabled.
    m_tabs->setTabEnabled(2, loop2);
    m_tabs->setTabText(1, loop2 ? QStringLiteral("Loop 1") : QStringLiteral("Loop"));
    m_wave->image() = WavePainter::emptyWaveView();
    m_wave->refresh();
    // A Cancel left over from an earlier scan would otherwise stop this one.
    m_cancelRequested = false;
    ScanProgress progress(m_scanLabel, m_scanProgress, m_cancelScan, m_cancelRequested);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_editor.open(player, column, &progress);
    QApplication::restoreOverrideCursor();
    m_scanLabel->hide();
    if (!ok) {
        // The failed wave changed nothing on the timeline, so the close that follows reports 0. As
        // m_viewReady is still false, closeEvent() skips the playback and cursor steps.
        m_openedFrom = 0;
        frameOf(this)->close();
        return false;
    }
    // Runs while m_viewReady is false, so chooseLoopType() stores the types without drawing a view
    // that is not set up yet.
    loadControls();
    m_cursorX = m_overviewCursorX = 0;
    {
        const QSignalBlocker block(m_scroll);
        const int32_t maximum = m_editor.scrollMaximum();
        m_scroll->setRange(0, maximum);
        // The page step is at least 1, even when the computed step is 0. A maximum of 0 means
        // there is nothing to scroll, and the bar is hidden.
        m_scroll->setPageStep(std::max(WaveViewMath::scrollStep(maximum), 1));
        m_scroll->setValue(0);
        m_scroll->setVisible(maximum != 0);
    }
    redrawWaveView();
    redrawOverview();
    setOverviewTimeLabels();
    setWindowTitle(QStringLiteral("Wave Display - ") + m_editor.working().filePath);
    m_fileInfo->setText(m_editor.fileInfoText());
    showCursor();
    m_viewReady = true;
    return true;
}

bool WaveEditorWindow::displayWaveFromTimeline(int player, int column, int cursor)
{
    // Set before opening, because a failed displayWave() resets it to 0. On closing, the value
    // goes to the closed hook.
    m_openedFrom = player;
    if (!displayWave(player, column))
        return false;
    // The jump needs m_viewReady, so it can only follow a successful displayWave(). A cursor of 0
    // or less keeps the position the editor opened with.
    if (cursor > 0) {
        m_editor.cursorPos = cursor;
        jumpCurrentPosition();
    }
    // From the timeline the loops are not editable. closeEvent() enables tab 1 again, and the next
    // displayWave() decides about tab 2.
    m_tabs->setTabEnabled(1, false);
    m_tabs->setTabEnabled(2, false);
    return true;
}

void WaveEditorWindow::loadControls()
{
    for (int loop : { 1, 2 }) {
        QComboBox *type = m_loopType[size_t(loop - 1)];
        type->setCurrentIndex(m_editor.markers().loopType(loop));
        // The order counts: chooseLoopType() may write "2" into the repeats box, so the entry's
        // real count is written after it. The enabling is done here as well, since
        // chooseLoopType() leaves it out until the view is ready.
        chooseLoopType(loop, type->currentIndex());
        const PlayerEntry &e = m_editor.working();
        m_loopRepeats[size_t(loop - 1)]->setText(
            QString::number(loop == 1 ? e.loop1Count : e.loop2Count));
        setLoopControlsEnabled(loop);
    }
    showMarkerTexts();
    fillEventGrid();
}

// Writes all six rows every time, so callers need not know which markers an edit has moved.
void WaveEditorWindow::showMarkerTexts()
{
    for (int i = 0; i < 6; ++i) {
        const auto m = WaveMarker(i);
        m_rows[size_t(i)]->samples->setText(m_editor.markers().sampleText(m));
        m_rows[size_t(i)]->time->setText(m_editor.markers().timeText(m));
    }
}

void WaveEditorWindow::setLoopControlsEnabled(int loop)
{
    // Type 0 is "No Loop", the first entry of the type box.
    const bool on = m_editor.markers().loopType(loop) != 0;
    for (QWidget *w : m_loopControls[size_t(loop - 1)])
        w->setEnabled(on);
}

void WaveEditorWindow::chooseLoopType(int loop, int type)
{
    QLineEdit *repeats = m_loopRepeats[size_t(loop - 1)];
    // A count below 2 makes no loop, so the box is raised to 2 before the type is passed on: "1"
    // becomes "2", "5" stays.
    if (WaveTimeText::numericValue(repeats->text()) < 2)
        repeats->setText(QStringLiteral("2"));
    if (!m_editor.markers().chooseLoopType(loop, type))
        return;
    if (m_viewReady) {
        setLoopControlsEnabled(loop);
        redrawAll();
    }
}

void WaveEditorWindow::showCursor()
{
    m_cursorSamples->setText(m_editor.cursorSamplesText());
    m_cursorTime->setText(m_editor.cursorTimeText());
}

// Redraws the visible part and its time strip from the editor's view start. The cursor line is not
// included; callers that want it draw it afterwards.
void WaveEditorWindow::redrawWaveView()
{
    WavePainter painter(m_editor);
    painter.drawWaveView(m_wave->image());
    painter.drawWaveTimeStrip(m_strip->image());
    std::vector<WavePicture::Label> labels;
    const int32_t n = m_editor.peaks().pointCount();
    for (int x = 0; x <= std::min(n, 800); ++x) {
        const int32_t point = m_editor.viewStart + x;
        // One label for each full second. With the view at 250, column 50 is point 300, so that
        // second's label is placed at x = 55, five pixels right of its tick.
        if (point % 100 == 0)
            labels.push_back({ x + 5, 12, WaveTimeText::formatSecondsLabel(point) });
    }
    setTimeLabels(m_strip, std::move(labels));
    m_wave->refresh();
    m_strip->refresh();
}

void WaveEditorWindow::setOverviewTimeLabels()
{
    // Label i stands at the scale's major tick i: a tenth of the file, or 80 points of a
    // file shorter than the overview. Marks less than a second apart show the hundredths, or
    // neighbours would read the same.
    const int32_t n = m_editor.peaks().pointCount();
    // With an upper bound of 6000 the step is 600, and label 3 stands at x = 245 for point 1800,
    // the 18th second. A file of 500 points uses step 80, so label 3 marks point 240 and shows
    // hundredths.
    const int32_t tenth
        = int32_t(numeric::roundHalfEven(m_editor.peaks().data().upperBound() / 10.0));
    const int32_t step = n >= 800 ? tenth : 80;
    std::vector<WavePicture::Label> labels;
    for (int i = 0; i <= 9; ++i) {
        const int32_t point = i * step;
        labels.push_back({ 80 * i + 5, 13,
                           step < 100 ? WaveTimeText::formatMarkTime(point)
                                      : WaveTimeText::formatSecondsLabel(point) });
    }
    setTimeLabels(m_overTime, std::move(labels));
}

void WaveEditorWindow::setTimeLabels(WavePicture *strip, std::vector<WavePicture::Label> labels)
{
    strip->setLabels(std::move(labels), QColor(WavePainter::kTimeStripBack),
                     QColor(WavePainter::kTimeLabelText));
}

void WaveEditorWindow::redrawOverview()
{
    WavePainter(m_editor).drawOverview(m_overview->image());
    m_overview->refresh();
}

// Redraws both pictures and puts the cursor lines on last, since the full redraws would paint over
// them. It uses the stored columns as they are, so a caller that has moved the cursor or view
// updates them first, as jumpCurrentPosition() does.
void WaveEditorWindow::redrawAll()
{
    redrawWaveView();
    redrawOverview();
    WavePainter painter(m_editor);
    painter.drawWaveCursor(m_wave->image(), m_cursorX);
    painter.drawOverviewCursor(m_overview->image(), m_overviewCursorX);
}

// Moves both cursor lines without a full redraw: the old columns are repainted from the wave data,
// then the new lines are drawn. m_editor.cursorPos must already hold the new position, while the
// arguments describe the old one.
void WaveEditorWindow::moveCursorLines(int32_t oldPos, int oldX, int oldOverviewX)
{
    WavePainter painter(m_editor);
    // The old line needs repair in the wave view only if it lies within the 800 visible points.
    // With the view at 1000, position 1200 does and 1800 does not.
    if (m_editor.viewStart <= oldPos && oldPos < m_editor.viewStart + 800)
        painter.repaintWaveColumn(m_wave->image(), oldPos, oldX, true);
    painter.repaintOverviewColumn(m_overview->image(), oldPos, oldOverviewX);
    m_cursorX = m_editor.cursorPos - m_editor.viewStart;
    m_overviewCursorX
        = WaveViewMath::overviewColumn(m_editor.cursorPos, m_editor.peaks().overviewScale());
    painter.drawWaveCursor(m_wave->image(), m_cursorX);
    // The line is held at column 800 so that a cursor at the very end of the file stays on the
    // overview.
    painter.drawOverviewCursor(m_overview->image(), std::min(m_overviewCursorX, 800));
    m_wave->refresh();
    m_overview->refresh();
    showCursor();
}

// Repairs the pictures after a single marker or event has left the position mark. Its old column
// is restored first and the wave view's markers are drawn after that, so one sharing the column
// comes back. This is much less work than a full redraw, which matters when an arrow is held down.
void WaveEditorWindow::redrawMarkerColumn(int32_t mark)
{
    WavePainter painter(m_editor);
    const int32_t v = m_editor.viewStart;
    if (v < mark && mark < v + 800)
        painter.repaintWaveColumn(m_wave->image(), mark, mark - v, false);
    painter.drawWaveMarkers(m_wave->image());
    painter.repaintOverviewColumn(
        m_overview->image(), mark,
        WaveViewMath::overviewColumn(mark, m_editor.peaks().overviewScale()));
    m_wave->refresh();
    m_overview->refresh();
}

void WaveEditorWindow::afterMarkerChange(bool full)
{
    showMarkerTexts();
    if (full) {
        redrawWaveView();
        redrawOverview();
    }
}

// Hands over the cursor twice, as the text of the samples box and as a point. The two can differ
// in detail: after playback the box holds the exact frame count. Nothing is redrawn when the
// marker set refuses.
void WaveEditorWindow::setMarkerFromCursor(WaveMarker m)
{
    if (m_viewReady
        && m_editor.markers().setFromCursor(m, m_cursorSamples->text(), m_editor.cursorPos))
        afterMarkerChange(true);
}

void WaveEditorWindow::spin(WaveMarker m, bool time, int direction)
{
    if (!m_viewReady)
        return;
    // The step carries the marker's old position, which is needed to clean its column. The texts
    // are written even when no repaint is asked for.
    const WaveMarkerStep step = m_editor.markers().spin(m, time, direction);
    showMarkerTexts();
    if (step.repaint)
        redrawMarkerColumn(step.oldMark);
}

void WaveEditorWindow::jumpStartPosition()
{
    if (!m_viewReady)
        return;
    // The editor only sets the position; jumpCurrentPosition() then brings the view to it and
    // redraws.
    m_editor.jumpStart();
    jumpCurrentPosition();
}

void WaveEditorWindow::jumpEndPosition()
{
    if (!m_viewReady)
        return;
    m_editor.jumpEnd();
    jumpCurrentPosition();
}

// Brings the view to the cursor. jumpCursor() may change the view start, so the scroll bar and
// both line columns are derived after it and before redrawAll(), which draws with them. For a
// cursor at 3120 and a view at 3000, the bar gets 300 and the line column 120.
void WaveEditorWindow::jumpCurrentPosition()
{
    if (!m_viewReady)
        return;
    m_editor.jumpCursor();
    {
        const QSignalBlocker block(m_scroll);
        m_scroll->setValue(m_editor.viewStart / 10);
    }
    m_cursorX = m_editor.cursorPos - m_editor.viewStart;
    m_overviewCursorX
        = WaveViewMath::overviewColumn(m_editor.cursorPos, m_editor.peaks().overviewScale());
    redrawAll();
    showCursor();
}

void WaveEditorWindow::fillEventGrid()
{
    m_grid->setRowCount(0);
    const WaveEventList &ev = m_editor.events();
    for (int r = 0; r < ev.count(); ++r) {
        const int row = m_grid->appendRow();
        // Grid rows count from 1 and events from 0, so event 0 shows ID 1. IDs are row numbers,
        // not lasting keys: deleting an event renumbers those after it.
        m_grid->setCellText(row, QStringLiteral("id"), QString::number(row));
        m_grid->setCellText(row, QStringLiteral("samples"), ev.row(r).samples);
        m_grid->setCellText(row, QStringLiteral("time"), ev.row(r).time);
        // value() yields an empty text for a type outside the list, where plain indexing would
        // fail.
        m_grid->setCellText(row, QStringLiteral("action"),
                            WaveEventList::actionTexts().value(ev.row(r).type));
        m_grid->setCellText(row, QStringLiteral("target"), m_editor.targetText(ev.row(r).target));
    }
}

void WaveEditorWindow::addEventAtCursor()
{
    if (!m_viewReady || !m_editor.addEventAtCursor())
        return;
    fillEventGrid();
    redrawAll();
}

void WaveEditorWindow::deleteSelectedEvent()
{
    const int row = m_grid->selectedRow();
    // A row below 1 means nothing is selected. Row 3 is event 2, hence the row - 1 below.
    if (row < 1)
        return;
    m_editor.deleteEvent(row - 1);
    fillEventGrid();
    // Without this, a second press of Delete could remove the event that has moved up into the
    // same row.
    m_grid->clearSelection();
    redrawAll();
}

void WaveEditorWindow::moveEventToCursor()
{
    const int row = m_grid->selectedRow();
    if (row < 1)
        return;
    // The position must be read before the move, since its column has to be repainted afterwards.
    const int32_t old = m_editor.eventMarks()[size_t(row - 1)];
    m_editor.moveEventToCursor(row - 1);
    fillEventGrid();
    // Filling the grid dropped all rows, so the selection is set again and the same event can be
    // updated repeatedly.
    m_grid->selectRow1(row);
    redrawMarkerColumn(old);
}

// Starts playback in one of the modes listed in buildMenu(). If the audition refuses, button,
// timer and view stay as they are.
void WaveEditorWindow::startEditorPlayback(int mode)
{
    if (!m_audition || !m_viewReady)
        return;
    const int32_t viewBefore = m_editor.viewStart;
    if (!m_audition->start(mode))
        return;
    // Starting may have turned the view to where playback begins; the scroll bar follows with its
    // signal blocked, so it does not scroll back to a rounded position.
    if (m_editor.viewStart != viewBefore) {
        redrawWaveView();
        const QSignalBlocker block(m_scroll);
        m_scroll->setValue(m_editor.viewStart / 10);
    }
    m_play->setStyleSheet(faceStyle(m_play, QColor(192, 255, 192)));
    m_timer->start();
    m_wave->setFocus();
}

void WaveEditorWindow::stopEditorPlayback()
{
    if (!m_audition)
        return;
    m_audition->stop();
    // Ticks once by hand, so that the buttons, meters and cursor show the stop at once and not on
    // the next timer tick.
    auditionTick();
}

// One step of the display during playback, every 30 ms. The tick's result decides how much is
// redrawn: nothing but the meters, the two cursor lines, the whole view after a page turn, or the
// final state.
void WaveEditorWindow::auditionTick()
{
    if (!m_audition)
        return;
    // Read before tick(), which may move on to a new position; the old one is needed to erase the
    // old lines.
    const int32_t oldPos = m_audition->lastCursorPos();
    const int oldX = m_cursorX, oldOverviewX = m_overviewCursorX;
    // With play mode 0 there is nothing to ask, and the step counts as ended. stopEditorPlayback()
    // relies on this to reach the clean-up below.
    const WaveAudition::Tick t
        = m_audition->playMode() ? m_audition->tick() : WaveAudition::Tick::Ended;
    // The meters come before the early return, because the level changes even while the cursor
    // stays on the same point.
    m_meterLeft->setValue(m_audition->meterLeft());
    m_meterRight->setValue(m_audition->meterRight());
    if (t == WaveAudition::Tick::Same)
        return;
    m_loopActive->setStyleSheet(
        m_audition->inLoop() ? faceStyle(m_loopActive, QColor(128, 255, 255)) : QString());
    if (t == WaveAudition::Tick::Ended) {
        m_timer->stop();
        m_play->setStyleSheet(QString());
        redrawAll();
        m_cursorX = m_editor.cursorPos - m_editor.viewStart;
        moveCursorLines(m_editor.cursorPos, m_cursorX, m_overviewCursorX);
        // These two lines must follow moveCursorLines(), which fills the same boxes from the
        // editor's cursor. They replace that with the position the audition reached, in exact
        // frames.
        m_cursorSamples->setText(QString::number(m_audition->playFrames()));
        m_cursorTime->setText(WaveTimeText::formatMarkTime(m_audition->playPos()));
        return;
    }
    if (t == WaveAudition::Tick::PageTurned) {
        // After a page turn the old line went with the old view, so no column needs repair: the
        // view is redrawn and the line placed by the new view start.
        redrawWaveView();
        const QSignalBlocker block(m_scroll);
        m_scroll->setValue(m_editor.viewStart / 10);
        m_cursorX = m_editor.cursorPos - m_editor.viewStart;
        WavePainter(m_editor).drawWaveCursor(m_wave->image(), m_cursorX);
        m_wave->refresh();
        showCursor();
        return;
    }
    moveCursorLines(oldPos, oldX, oldOverviewX);
}

// Handles the keys that work all over the window and returns true when it used one. Space clicks
// the Play button and so toggles; P plays the cue range.
bool WaveEditorWindow::windowKey(int key)
{
    if (key == Qt::Key_Space) {
        m_play->click();
        return true;
    }
    if (key == Qt::Key_P) {
        startEditorPlayback(2);
        return true;
    }
    return false;
}

// Sees the keys of the child widgets that existed at construction. Returning true keeps the key
// from the control; otherwise Space would press whichever button has the focus.
bool WaveEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees Space and P before the control with the focus; text boxes keep them.
    if (event->type() == QEvent::KeyPress && !qobject_cast<QLineEdit *>(watched)
        && !qobject_cast<QComboBox *>(watched) && windowKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Covers keys that reach the window itself, which the filter on its children does not watch.
void WaveEditorWindow::keyPressEvent(QKeyEvent *e)
{
    if (!windowKey(e->key()))
        QWidget::keyPressEvent(e);
}

// Ends playback or returns the cursor to the start, then asks the editor to close. If the editor
// declines, the event is ignored and the window stays open and usable, because m_viewReady is
// lowered only after that point.
void WaveEditorWindow::closeEvent(QCloseEvent *e)
{
    if (m_viewReady) {
        if (m_audition && m_audition->playMode() >= 1)
            stopEditorPlayback();
        else
            jumpStartPosition();
    }
    if (!m_editor.close()) {
        e->ignore();
        return;
    }
    m_viewReady = false;
    m_tabs->setTabEnabled(1, true);
    // The origin is copied and cleared before the hook runs, so a hook that opens another wave
    // does not have its new origin wiped. The hook receives a player number, kWholeTimeline after
    // copied start or end points, or 0.
    const int from = m_openedFrom;
    m_openedFrom = 0;
    if (hooks.closed)
        hooks.closed(from);
    QWidget::closeEvent(e);
}

} // namespace kvx
