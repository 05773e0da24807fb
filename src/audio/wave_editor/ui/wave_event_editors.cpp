/*
 * Serves the grid's edit and commit requests with one set of widgets shared by all event rows.
 * editRequested fills the widget of the asked column from the row and hands it to the grid; commit
 * reads the same widget back into the WaveEditor. Both position columns work on the number in the
 * samples box, even while only the time box is shown, so that box must be filled before a spin or
 * a commit. Grid rows count from 1 here, event rows from 0.
 */
#include "audio/wave_editor/ui/wave_event_editors.h"

#include "audio/wave_editor/wave_editor.h"
#include "audio/wave_editor/wave_time_text.h"
#include "widgets/editable_grid.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvx {

namespace {

const QString kSamples = QStringLiteral("samples");
const QString kTime = QStringLiteral("time");
const QString kAction = QStringLiteral("action");
const QString kTarget = QStringLiteral("target");

QToolButton *arrowButton(const QString &name, Qt::ArrowType type, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(type);
    b->setAutoRepeat(true);
    b->setFixedSize(16, 10);
    return b;
}

} // namespace

// Editor and grid are kept by reference and must outlive this object.
WaveEventEditors::WaveEventEditors(WaveEditor &editor, EditableGrid &grid, QWidget *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_grid(grid)
{
    m_samplesEditor = positionEditor(QStringLiteral("grideventsTextSamples"),
                                     QStringLiteral("grideventsSpinSamples"), m_samplesBox, false);
    m_timeEditor = positionEditor(QStringLiteral("grideventsTextTime"),
                                  QStringLiteral("grideventsSpinTime"), m_timeBox, true);
    m_action = new QComboBox(parent);
    m_action->setObjectName(QStringLiteral("grideventsComboAction"));
    m_action->addItems(WaveEventList::actionTexts());
    m_target = new QComboBox(parent);
    m_target->setObjectName(QStringLiteral("grideventsComboTarget"));
    for (QComboBox *list : { m_action, m_target }) {
        list->hide();
        // A click on an entry takes it; Enter and Tab take it, Escape leaves the cell as it
        // was (the grid's own keys of an editor).
        connect(list, &QComboBox::activated, this, [this] {
            // activated comes from the user's choice only, so the setCurrentIndex calls of
            // editRequested do not end the edit they prepare.
            if (m_grid.editing())
                m_grid.endEdit();
        });
    }
    connect(&m_grid, &EditableGrid::editRequested, this,
            [this](int row, int column, const QString &) { editRequested(row, column); });
    connect(&m_grid, &EditableGrid::commitRequested, this,
            [this](int row, int column) { commit(row, column); });
}

QWidget *WaveEventEditors::positionEditor(const QString &boxName, const QString &spinName,
                                          QLineEdit *&box, bool timeSpin)
{
    auto *editor = new QWidget(static_cast<QWidget *>(parent()));
    auto *row = new QHBoxLayout(editor);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    box = new QLineEdit(editor);
    box->setObjectName(boxName);
    // Positions change by the spin buttons only (and by "Update" from the cursor).
    box->setReadOnly(true);
    // The filter sees the keys before the box does, which is how Enter, Tab and Escape reach
    // eventFilter.
    box->installEventFilter(this);
    auto *arrowsBox = new QWidget(editor);
    arrowsBox->setObjectName(spinName);
    auto *arrows = new QVBoxLayout(arrowsBox);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    QToolButton *up = arrowButton(QStringLiteral("up"), Qt::UpArrow, arrowsBox);
    QToolButton *down = arrowButton(QStringLiteral("down"), Qt::DownArrow, arrowsBox);
    arrows->addWidget(up);
    arrows->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this, timeSpin] { spin(timeSpin, +1); });
    connect(down, &QToolButton::clicked, this, [this, timeSpin] { spin(timeSpin, -1); });
    row->addWidget(box, 1);
    row->addWidget(arrowsBox);
    // Focus given to the container lands in the box, where the event filter is.
    editor->setFocusProxy(box);
    editor->hide();
    return editor;
}

void WaveEventEditors::spinSamples(int direction)
{
    spin(false, direction);
}

void WaveEventEditors::spinTime(int direction)
{
    spin(true, direction);
}

void WaveEventEditors::spin(bool timeSpin, int direction)
{
    if (!m_grid.editing())
        return;
    const int row = m_grid.editRow();
    // The step starts from the samples text for the time arrows too, and gives back both texts, so
    // the two boxes stay in agreement.
    const WaveEditor::EventStep step
        = m_editor.spinEventPosition(row - 1, m_samplesBox->text(), timeSpin, direction);
    m_samplesBox->setText(step.samples);
    m_timeBox->setText(step.time);
    // The other column of the row follows at once.
    m_grid.setCellText(row, kSamples, step.samples);
    m_grid.setCellText(row, kTime, step.time);
    // A time step reports the old mark even when step.markMoved is false; a samples step reports
    // only a moved mark.
    if ((step.markMoved || timeSpin) && markMoved)
        markMoved(step.oldMark);
}

void WaveEventEditors::openList(QComboBox *list, int row, int column)
{
    // The list is hidden until the grid takes it, so the popup opens only after startEdit.
    m_grid.startEdit(row, column, list);
    list->showPopup();
}

void WaveEventEditors::editRequested(int row, int column)
{
    // Row 0 and column 0 are not editable, nor is a grid row without an event: grid row 3 needs a
    // valid event 2.
    if (row < 1 || column < 1 || !m_editor.events().valid(row - 1))
        return;
    const QString key = m_grid.columnKey(column);
    const WaveEventRow &ev = m_editor.events().row(row - 1);
    if (key == kSamples) {
        m_samplesBox->setText(m_grid.cellText(row, kSamples));
        m_grid.startEdit(row, column, m_samplesEditor);
    } else if (key == kTime) {
        // The samples box, hidden, holds the number the time spin steps.
        m_samplesBox->setText(m_grid.cellText(row, kSamples));
        m_timeBox->setText(
            WaveTimeText::formatFrameTime(WaveTimeText::wholeFrames(m_samplesBox->text()),
                                          m_editor.peaks().framesPerHundredth()));
        m_grid.startEdit(row, column, m_timeEditor);
    } else if (key == kAction) {
        // The type serves directly as list index, and commit stores the index as type, so the
        // order of actionTexts must follow the type values.
        m_action->setCurrentIndex(ev.type);
        openList(m_action, row, column);
    } else if (key == kTarget) {
        m_target->clear();
        // Entries and m_targetIndexes are filled together and run in parallel. With indexes {0, 4,
        // 7}, target 7 selects entry 2 and commit turns entry 2 back into 7; a target not in the
        // list shows entry 0.
        m_target->addItems(m_editor.targetTexts(&m_targetIndexes));
        const auto it = std::find(m_targetIndexes.begin(), m_targetIndexes.end(), ev.target);
        m_target->setCurrentIndex(it == m_targetIndexes.end() ? 0
                                                              : int(it - m_targetIndexes.begin()));
        openList(m_target, row, column);
    }
}

void WaveEventEditors::commit(int row, int column)
{
    const QString key = m_grid.columnKey(column);
    const int r = row - 1;
    if (key == kAction) {
        m_editor.setEventType(r, m_action->currentIndex());
    } else if (key == kTarget) {
        // An empty list has index -1, which is stored as target 0.
        const int i = m_target->currentIndex();
        m_editor.setEventTarget(
            r, i >= 0 && size_t(i) < m_targetIndexes.size() ? m_targetIndexes[size_t(i)] : 0);
    } else if (key == kSamples || key == kTime) {
        // Taken before setEventSamples can change it, as markMoved has to name the place the line
        // leaves. The max keeps a negative row from becoming a huge index.
        const int32_t old = m_editor.eventMarks()[size_t(std::max(r, 0))];
        m_editor.setEventSamples(r, m_samplesBox->text());
        if (markMoved && m_editor.eventMarks()[size_t(std::max(r, 0))] != old)
            markMoved(old);
    }
    // The grid shows the stored row once the edit has ended.
    QTimer::singleShot(0, this, [this] {
        // The zero timer runs from the event loop, after the grid's commit signal has returned,
        // and is dropped if this object is gone by then.
        if (rowsChanged)
            rowsChanged();
    });
}

bool WaveEventEditors::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_samplesBox || watched == m_timeBox) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter and Escape end the edit and keep what the spin buttons did; so does Tab,
        // as in the grid's other editors. The time box takes no other key either.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
            || key == Qt::Key_Tab) {
            m_grid.endEdit();
            return true;
        }
        // Other keys still reach the samples box, which as a read-only box lets its text be
        // selected and copied but not changed.
        return watched == m_timeBox;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kvx
