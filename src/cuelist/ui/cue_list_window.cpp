/*
 * Shows the cue list's rows in a table through a styling proxy and passes keys, row clicks and GO
 * to the operator. Results come back as signals: viewChanged refills the boxes, link bar and
 * status line, while rowSelected and rowScrolled move the table. The cue list counts rows from 1
 * and the table from 0, so the conversion happens here at each crossing. Layout is computed in
 * twips and converted to pixels. The constructor builds and connects the widgets; load() then sets
 * size, font and state, rebuilds the rows and lays out the columns.
 */
#include "cuelist/ui/cue_list_window.h"

#include "widgets/contrast.h"

#include "cuelist/control_operations.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_layout.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/ui/list_colours.h"
#include "platform/timer/one_shot_timer.h"
#include "shell/shell_state.h"
#include "show/settings/settings.h"
#include "widgets/pk_button_mod.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kvx {

namespace {

// Qt keys as the virtual-key codes the cue list's operations take.
int virtualKey(int qtKey)
{
    // 0 means the operator has no code for the key; on a press handleKey() then offers the key's
    // text to keyPress() instead.
    switch (qtKey) {
    case Qt::Key_Space:
        return CueListOperator::KeySpace;
    case Qt::Key_Backspace:
        return CueListOperator::KeyBack;
    case Qt::Key_Escape:
        return CueListOperator::KeyEscape;
    case Qt::Key_Up:
        return CueListOperator::KeyUp;
    case Qt::Key_Down:
        return CueListOperator::KeyDown;
    case Qt::Key_Shift:
        return CueListOperator::KeyShift;
    default:
        return 0;
    }
}

int modifierMask(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? CueListOperator::ShiftMask : 0)
        | (m & Qt::ControlModifier ? CueListOperator::CtrlMask : 0)
        | (m & Qt::AltModifier ? CueListOperator::AltMask : 0);
}

QLineEdit *box(const QString &text, QWidget *parent)
{
    auto *e = new QLineEdit(text, parent);
    e->setReadOnly(true);
    // Boxes and buttons refuse the focus so that it stays on the table, whose event filter is
    // where the operator's keys are picked up.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

PkButtonMod *button(const QString &name, const QString &caption, const QString &tip,
                    QWidget *parent)
{
    auto *b = new PkButtonMod(parent, name);
    b->setObjectName(name);
    b->setCaption(caption);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(48, 28);
    return b;
}

} // namespace

// Turns the rows' colour and bold roles into what the table view draws.
class CueListWindow::StyleProxy : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // The font bold rows are derived from. applyFontAndGrid() sets it together with the table's
    // font; if the two differed, bold rows would change face or size.
    QFont font;
    QColor face = Qt::white; // the list's face: the rows' colours read on it in either theme

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::ForegroundRole) {
            // A row without a colour of its own returns an empty value, and the view falls back to
            // the palette's text colour. A row with one has it adjusted to stay readable on
            // `face`.
            const QVariant c = QIdentityProxyModel::data(index, CueListModel::TextColourRole);
            return c.isValid()
                ? QVariant(readableTextColour(face, colourOfRgb(uint32_t(c.toLongLong()))))
                : QVariant();
        }
        if (role == Qt::FontRole) {
            // An empty value leaves the row in the table's own font.
            if (!QIdentityProxyModel::data(index, CueListModel::BoldRole).toBool())
                return {};
            QFont bold = font;
            bold.setBold(true);
            return bold;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The list, the rows and the operator are kept by reference and not owned: they must outlive the
// window.
CueListWindow::CueListWindow(CueList &list, CueListModel &rows, CueListOperator &op,
                             QWidget *parent)
    : QWidget(parent)
    , m_list(list)
    , m_rows(rows)
    , m_op(op)
{
    setObjectName(QStringLiteral("clist"));
    setWindowTitle(QStringLiteral("Cuelist"));

    m_proxy = new StyleProxy(this);
    // An identity proxy keeps row and column numbers, so a range check against m_rows also holds
    // for the table.
    m_proxy->setSourceModel(&rows);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("cuelistlv"));
    m_table->setModel(m_proxy);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->horizontalHeader()->setHighlightSections(false);
    // Lets formResize() set very narrow columns; the style's own minimum would widen them and
    // upset the sum of widths.
    m_table->horizontalHeader()->setMinimumSectionSize(1);
    m_table->setColumnHidden(CueListModel::ArrayPos, true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->installEventFilter(this);
    // The description column follows the room the view really has.
    m_table->viewport()->installEventFilter(this);

    m_go = button(QStringLiteral("buttonGo"), QStringLiteral(" GO!"),
                  QStringLiteral("GO! Selected Cue"), this);
    m_go->setPictureOpacity(100);
    m_go->setMinimumSize(90, 40);
    m_delete = button(QStringLiteral("DeleteCue"), QStringLiteral("Delete"),
                      QStringLiteral("Delete Selected Cue"), this);
    m_insert = button(QStringLiteral("InsertCue"), QStringLiteral("Insert"),
                      QStringLiteral("Insert New Cue after Selected Cue"), this);
    m_add = button(QStringLiteral("AddCue"), QStringLiteral("Add"),
                   QStringLiteral("Add New Cue at End Of List"), this);

    m_selectedCue = box(QStringLiteral("0.0"), this);
    m_linkTime = box(QString(), this);
    m_currentCue = box(QStringLiteral("0.0"), this);
    m_lastSave = box(QString(), this);
    m_showName = box(QStringLiteral("<showname>"), this);
    // Each box is at least as wide as the longest value it usually shows, so the window's
    // smallest size never cuts a value off.
    const auto fit = [](QLineEdit *e, const char *longest) {
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1String(longest)) + 16);
    };
    fit(m_selectedCue, "000.00");
    fit(m_currentCue, "000.00");
    fit(m_linkTime, "00m00.0s");
    fit(m_lastSave, "00/00/0000 00:00:00");
    fit(m_showName, "show name.kvx3");

    m_linkProg = new QProgressBar(this);
    m_linkProg->setObjectName(QStringLiteral("linkProg"));
    m_linkProg->setTextVisible(false);
    m_linkProg->setMaximumHeight(10);
    const QFont arialBlack(QStringLiteral("Arial Black"));
    m_linkDown = new QPushButton(QStringLiteral("-"), this);
    m_linkUp = new QPushButton(QStringLiteral("+"), this);
    for (QPushButton *b : { m_linkDown, m_linkUp }) {
        b->setFont(arialBlack);
        b->setFixedSize(26, 22);
        b->setFocusPolicy(Qt::NoFocus);
        b->setEnabled(false);
    }

    // Each tick is one step; the drag-over handler asks for the next.
    m_scrollTmr = std::make_unique<OneShotTimer>();
    m_scrollTmr->setIntervalMs(20);
    m_scrollTmr->setTimeoutHandler([this] {
        m_table->verticalScrollBar()->triggerAction(m_dragScrollUp
                                                        ? QAbstractSlider::SliderSingleStepSub
                                                        : QAbstractSlider::SliderSingleStepAdd);
    });

    auto *statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("cuestatus"));
    statusBar->setSizeGripEnabled(false);
    // Placeholders: mirrorView() at the end of the constructor replaces them with the cue list's
    // own texts.
    const QString startTexts[3]
        = { QStringLiteral("Cue: 0.00, Page 0"), QStringLiteral("Trigger: None"),
            QStringLiteral("Next Cue: END OF SHOW") };
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(startTexts[i], statusBar);
        // Equal stretch gives the three panels equal shares of the width.
        statusBar->addWidget(m_status[i], 1);
    }

    auto *boxes = new QGridLayout;
    const auto label = [this](const char *text) {
        return new QLabel(QLatin1String(text), this);
    };
    boxes->addWidget(label("Current Cue:"), 0, 0);
    boxes->addWidget(m_currentCue, 0, 1);
    boxes->addWidget(label("Selected Cue:"), 0, 2);
    boxes->addWidget(m_selectedCue, 0, 3);
    boxes->addWidget(label("Link Time:"), 0, 4);
    boxes->addWidget(m_linkTime, 0, 5);
    boxes->addWidget(label("File Modified:"), 1, 0);
    boxes->addWidget(m_lastSave, 1, 1, 1, 2);
    boxes->addWidget(m_showName, 1, 3, 1, 3);

    auto *top = new QHBoxLayout;
    top->addWidget(m_go);
    top->addLayout(boxes, 1);

    // The edit buttons sit on the link row: the boxes above keep the width they need.
    auto *link = new QHBoxLayout;
    link->addWidget(m_linkProg, 1);
    link->addWidget(m_linkDown);
    link->addWidget(m_linkUp);
    link->addSpacing(8);
    link->addWidget(m_add);
    link->addWidget(m_insert);
    link->addWidget(m_delete);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(3);
    layout->addLayout(top);
    layout->addLayout(link);
    layout->addWidget(m_table, 1);
    layout->addWidget(statusBar);

    // The GO button fires on release, whichever button and wherever the pointer is then.
    connect(m_go, &PkButtonMod::MouseDown, this, [this] { m_go->setPictureOpacity(255); });
    connect(m_go, &PkButtonMod::MouseUp, this, [this] {
        m_go->setPictureOpacity(100);
        // The focus goes back to the table before the GO, so the next key press reaches the
        // operator.
        m_table->setFocus();
        m_op.control().goSelected();
    });
    // Builds a click handler for one menu command. m_menuCommand is looked up at the click, so it
    // may be set after construction; until then the buttons do nothing. The handler keeps just the
    // pointer `id`, which is sound for string literals because they last as long as the program.
    const auto command = [this](const char *id) {
        return [this, id] {
            if (m_menuCommand)
                m_menuCommand(QLatin1String(id));
        };
    };
    connect(m_add, &PkButtonMod::Click, this, command("mnuAdd"));
    connect(m_insert, &PkButtonMod::Click, this, command("mnuInsert"));
    connect(m_delete, &PkButtonMod::Click, this, command("mnuDelete"));
    connect(m_linkUp, &QPushButton::clicked, &m_list, &CueList::linkUpClick);
    connect(m_linkDown, &QPushButton::clicked, &m_list, &CueList::linkDownClick);

    connect(m_table, &QTableView::clicked, this, &CueListWindow::rowClicked);
    // Plain Up and Down move the table's row; the move then runs the row's click, so the
    // windows that follow the selected cue follow the keyboard too.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // This signal also comes from mouse clicks and from selectRow(). Without the flag
                // a mouse click would run rowClick() twice, and a selection made by the cue list
                // would be sent back to the operator as a click.
                if (!m_keyMoving)
                    return;
                // Cleared before the click runs, because the click can lead to selectRow(), and
                // that row change must not count as another key move.
                m_keyMoving = false;
                rowClicked(current);
            });
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { m_op.changeQView(true); });
    connect(&m_list, &CueList::viewChanged, this, &CueListWindow::mirrorView);
    connect(&m_list, &CueList::rowSelected, this, &CueListWindow::selectRow);
    connect(&m_list, &CueList::rowScrolled, this, &CueListWindow::scrollToRow);
    connect(&m_op, &CueListOperator::rowScrolled, this,
            [this](int row) { scrollToRow(row, false); });
    connect(&m_op, &CueListOperator::layoutRequested, this, &CueListWindow::formResize);
    connect(&m_op, &CueListOperator::expandedViewChanged, this, [this](bool expanded) {
        setWindowTitle(expanded ? QStringLiteral("Cuelist (Expanded View)")
                                : QStringLiteral("Cuelist"));
    });
    // Rebuilt rows lose the view's selection: put the cue list's selected row back.
    connect(&m_rows, &QAbstractItemModel::modelReset, this,
            [this] { selectRow(m_list.view().selectedRow); });
    // Handed over as functions, not values, so the operator gets the present height and font size
    // at each call.
    m_op.setWindowMetrics([this] { return toTwips(frameWidget()->height()); },
                          [] { return std::max(settings().appearance.cuelistsize, 1); });
    // viewChanged reports later changes; this call shows the state that already exists.
    mirrorView();
}

CueListWindow::~CueListWindow() = default;

int CueListWindow::twips(int t) const
{
    // At 96 dpi a pixel is 15 twips: 7110 twips give 474 pixels, and 7 twips round to 0, which
    // formResize() treats as a hidden column.
    return int(std::lround(double(t) * logicalDpiX() / 1440.0));
}

int CueListWindow::toTwips(int pixels) const
{
    // The lower limit of 1 keeps a resolution of 0 from causing a division by zero.
    return int(std::lround(double(pixels) * 1440.0 / std::max(logicalDpiX(), 1)));
}

QWidget *CueListWindow::frameWidget() const
{
    // Inside an MDI area the frame sets the size, so resizing, measuring and hiding must act on
    // it. The parent is looked up at each call, so moving the window into a frame later works. The
    // cast is needed because a const method hands out a widget to be changed.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    return frame ? static_cast<QWidget *>(frame) : const_cast<CueListWindow *>(this);
}

QLabel *CueListWindow::statusPanel(int panel) const
{
    // Panels count from 1, so panel 1 is m_status[0]; a number outside 1 to 3 gives null, which
    // the caller must expect.
    return panel >= 1 && panel <= 3 ? m_status[panel - 1] : nullptr;
}

void CueListWindow::requestDragScroll(bool up)
{
    m_dragScrollUp = up;
    m_scrollTmr->setEnabled(true);
}

void CueListWindow::setShowName(const QString &name)
{
    m_showName->setText(name);
}

void CueListWindow::setLastSave(const QString &text)
{
    m_lastSave->setText(text);
}

// Column widths depend on the font size too, but are not touched here; formResize() computes them.
void CueListWindow::applyFontAndGrid()
{
    const AppearanceSettings &a = settings().appearance;
    QFont font(a.cuelistfont.isEmpty() ? QStringLiteral("Arial") : a.cuelistfont);
    // Qt rejects point sizes of 0 or less, so such a setting is raised to 1.
    font.setPointSize(std::max(a.cuelistsize, 1));
    font.setBold(a.cuelistbold != 0);
    font.setItalic(a.cuelistitalic != 0);
    m_table->setFont(font);
    m_proxy->font = font;
    // Row height follows the font: a font 15 pixels high gives rows of 19.
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    m_table->setShowGrid(settings().general.optionsCueGrid != 0);
}

void CueListWindow::load(const QString &showFileName)
{
    // At 96 dpi this is 474 by 633 pixels; formResize() may still enlarge it.
    frameWidget()->resize(twips(7110), twips(9500));
    applyFontAndGrid();
    m_lastSave->setText(
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    m_showName->setText(showFileName);

    // The state goes back to the header cue, row 1 and array index 0, before the rows are rebuilt,
    // so that nothing from the previous show's position is carried into the new list.
    CueListState &s = m_list.state();
    s.currentCueRow = 1;
    s.currentCueIndex = 0;
    s.selectedCueIndex = 0;
    s.standbyPending = false;
    s.pointerMoving = false;
    m_op.updateCuelist();
    // Read after updateCuelist(), because the text comes from the rows it has just built. The
    // current and the selected cue both start at this first row.
    const QString top = m_rows.cell(s.currentCueRow, CueListModel::Cue);
    m_list.setCueBoxes(top, top);
    // The sense is inverted: a setting of 0 passes true.
    m_op.setShiftHeld(settings().general.optionsHoldShift == 0);
    // Colours last: applying them rebuilds the list with each cue's colour.
    updateColours();
    // The layout takes the row count, so it has to follow the last rebuild of the rows.
    formResize();
}

void CueListWindow::updateColours()
{
    const AppearanceSettings &a = settings().appearance;
    QPalette p = m_table->palette();
    // The dark theme replaces the background only while the stored one is plain white. A
    // background the user has coloured is kept even in the dark theme, with black as the default
    // text colour.
    if (a.darkTheme != 0 && uint32_t(a.cuelistBackground) == 0xFFFFFF) {
        p.setColor(QPalette::Base, colourOfRgb(shellState().darkThemeBackColour));
        p.setColor(QPalette::Text, colourOfRgb(shellState().darkThemeForeColour));
    } else {
        p.setColor(QPalette::Base, colourOfStored(a.cuelistBackground));
        p.setColor(QPalette::Text, Qt::black);
    }
    m_table->setPalette(p);
    // Set before the rebuild, since the proxy adjusts each row's text colour against it when the
    // rows are drawn again.
    m_proxy->face = p.color(QPalette::Base);
    m_op.refreshCuelist();
}

void CueListWindow::formResize()
{
    QWidget *frame = frameWidget();
    // Resizing the frame below sends resize events that lead straight back here; m_laying stops
    // that recursion. A minimised frame has no useful size to lay out for.
    if (m_laying || frame->isMinimized())
        return;
    m_laying = true;
    const int size = std::max(settings().appearance.cuelistsize, 1);
    const CueListLayout l
        = CueListLayout::compute(toTwips(frame->width()), toTwips(frame->height()),
                                 toTwips(width()), size, m_rows.rowCount(), settings().appearance);
    // The frame grows to the layout's minimum and is never shrunk: with a minimum of 474 pixels a
    // frame of 400 becomes 474, while one of 600 keeps its width. Width and height are treated
    // separately.
    if (twips(l.outerWidth) > frame->width() || twips(l.outerHeight) > frame->height())
        frame->resize(std::max(frame->width(), twips(l.outerWidth)),
                      std::max(frame->height(), twips(l.outerHeight)));
    int others = 0;
    for (int c = 0; c < CueListModel::ColumnCount; ++c) {
        int w = twips(l.columns[size_t(c)]);
        // Left out of the sum, because its width is what remains after the other columns.
        if (c == CueListModel::Description)
            continue;
        others += w;
        // A zero-width section still draws a divider: hide it instead.
        m_table->setColumnHidden(c, w == 0);
        if (w > 0)
            m_table->setColumnWidth(c, w);
    }
    // The description takes what the view really has left: its frame and scroll bar are
    // measured rather than allowed for.
    m_table->setColumnWidth(CueListModel::Description,
                            std::max(m_table->viewport()->width() - others, twips(600)));
    m_laying = false;
}

void CueListWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    formResize();
}

void CueListWindow::closeEvent(QCloseEvent *event)
{
    // Closing only hides the window: its state and countdown live on.
    event->ignore();
    // Hiding the frame and not just its content avoids leaving an empty MDI window behind.
    frameWidget()->hide();
    emit hiddenByOperator();
}

void CueListWindow::mirrorView()
{
    // A GO changes the view state several times over; widgets are touched only when their
    // text really changes.
    const auto text = [](auto *w, const QString &t) {
        if (w->text() != t)
            w->setText(t);
    };
    const CueListViewState &v = m_list.view();
    text(m_currentCue, v.currentCue);
    text(m_selectedCue, v.selectedCue);
    text(m_linkTime, v.linkTime);
    // A QProgressBar whose minimum and maximum are both 0 shows a busy animation, so the maximum
    // is kept at 1 or more.
    const int max = std::max(v.linkProgMax, 1);
    // The maximum goes first: setValue() ignores a value above the maximum in force at that
    // moment.
    if (m_linkProg->maximum() != max)
        m_linkProg->setMaximum(max);
    // Out-of-range values are pulled to the nearest end: 130 of 100 shows as 100, and a value of 5
    // with a maximum of 0 becomes 1 of 1.
    const int value = std::clamp(v.linkProgValue, 0, max);
    if (m_linkProg->value() != value)
        m_linkProg->setValue(value);
    m_linkUp->setEnabled(v.linkButtonsEnabled);
    m_linkDown->setEnabled(v.linkButtonsEnabled);
    text(m_status[0], v.statusCue);
    text(m_status[1], v.statusTrigger);
    text(m_status[2], v.statusNext);
}

void CueListWindow::selectRow(int row)
{
    // Row 0 or a row past the end clears the selection, so the table shows that no row is
    // selected.
    if (row < 1 || row > m_rows.rowCount()) {
        m_table->clearSelection();
        return;
    }
    // This also changes the table's current row, but m_keyMoving is normally off here, so no click
    // is run for it.
    m_table->selectRow(row - 1);
}

void CueListWindow::scrollToRow(int row, bool centred)
{
    // Unlike selectRow(), a row out of range changes nothing: the list stays where it is.
    if (row < 1 || row > m_rows.rowCount())
        return;
    m_table->scrollTo(m_proxy->index(row - 1, CueListModel::Cue),
                      centred ? QAbstractItemView::PositionAtCenter
                              : QAbstractItemView::EnsureVisible);
}

void CueListWindow::rowClicked(const QModelIndex &index)
{
    // currentRowChanged can deliver an invalid index when no row is current any more.
    if (!index.isValid())
        return;
    m_op.rowClick(index.row() + 1);
}

// Sorts the table's key events between the operator and the table. True means the event is used
// up; false lets the table handle it as well.
bool CueListWindow::handleKey(QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    int code = virtualKey(key->key());
    // Any further key event ends an arrow move that is still pending.
    m_keyMoving = false;
    if (event->type() == QEvent::KeyRelease) {
        // Auto-repeat sends release and press pairs while a key is held: the latch must
        // hold until the key really comes up, so a held Space fires one GO.
        if (!key->isAutoRepeat() && code != 0)
            m_op.keyUp(code);
        // The releases of the keys whose presses are always kept from the table are kept from it
        // too.
        return code == CueListOperator::KeySpace || code == CueListOperator::KeyBack
            || code == CueListOperator::KeyEscape;
    }
    if (code != 0) {
        int shift = modifierMask(key->modifiers());
        // keyDown() can change `code`, setting it to 0 when it has used the key, so the original
        // is saved for the test below.
        const int pressed = code;
        m_op.keyDown(code, shift);
        // Still an arrow key: the operator left it to the table, which moves the row next.
        if (code == CueListOperator::KeyUp || code == CueListOperator::KeyDown) {
            m_keyMoving = true;
            // The table handles the arrow right after this filter returns, before the timer can
            // run. If no row changes, as with Down on the last row, the timer clears the flag;
            // otherwise the next selection made by the cue list would be taken for a key move.
            QTimer::singleShot(0, this, [this] { m_keyMoving = false; });
        }
        // Space, Backspace and Escape stop here whatever the operator did with them, so that the
        // table's own reaction, such as selecting a row with Space, cannot interfere.
        if (code == 0 || pressed == CueListOperator::KeySpace || pressed == CueListOperator::KeyBack
            || pressed == CueListOperator::KeyEscape)
            return true;
        return false;
    }
    const QString text = key->text();
    // Accepts a single character from 32 to 255: "5" is passed on as 53, while Enter (13) and keys
    // without text are not.
    if (text.size() == 1 && text.at(0).unicode() >= 32 && text.at(0).unicode() < 256)
        m_op.keyPress(text.at(0).unicode());
    return false;
}

bool CueListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return handleKey(event);
    // A vertical scroll bar that appears or goes changes the viewport's width without resizing the
    // window, so resizeEvent() alone would leave the description column at the wrong width. The
    // event is then passed on, as the view needs it too.
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        formResize();
    return QWidget::eventFilter(watched, event);
}

} // namespace kvx
