/*
 * Turns the controls of one window into a CommandFields value and back, and passes that value to
 * the SystemCommandEditor that does the work. Picking a command or a row takes the fields, lets
 * CommandFields or the editor change them, and writes them back with setFields(). A double click
 * switches to editing, where the list, Add and Delete are off until applyClick() returns to
 * browsing. load() must run before use, since it fills the command list and closes the fields.
 */
#include "triggers/ui/sys_command_window.h"

#include "show/show_data.h"
#include "show/ui/window_utils.h"
#include "triggers/system_command_editor.h"
#include "triggers/system_command_table.h"
#include "triggers/system_commands.h"
#include "triggers/ui/window_look.h"
#include "widgets/typed_key.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvx {

using namespace triggerui;

namespace {

const QColor kApplyGreen(192, 255, 192);

} // namespace

SysCommandWindow::SysCommandWindow(SystemCommandEditor &editor, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("sysCommand"));
    setWindowTitle(QStringLiteral("System Command"));

    m_cuenum = new QLineEdit(QStringLiteral("0.00"), this);
    m_cuenum->setReadOnly(true);
    m_commandType = new QComboBox(this);
    for (int i = 0; i < 4; ++i) {
        // The parameter fields start with the text of a closed field; load() then disables and
        // colours them through setFields().
        m_ints[size_t(i)] = new QLineEdit(QString::fromLatin1(CommandFields::kClosedInt), this);
        m_ints[size_t(i)]->setObjectName(QStringLiteral("int%1").arg(i + 1));
        m_ints[size_t(i)]->installEventFilter(this);
    }
    m_data = new QLineEdit(QString::fromLatin1(CommandFields::kClosedData), this);
    m_data->setObjectName(QStringLiteral("dataString"));
    m_data->installEventFilter(this);

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({ QStringLiteral("Events for Current Cue:") });
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *frame
        = new QGroupBox(QStringLiteral("Events for Current Cue (Double Click to Edit)"), this);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_list);

    m_add = pictureButton(this, QStyle::SP_FileDialogNewFolder,
                          QStringLiteral("Add Event to Current Cue"));
    m_apply = pictureButton(this, QStyle::SP_DialogApplyButton,
                            QStringLiteral("Apply Changes to Event"));
    m_remove = pictureButton(this, QStyle::SP_TrashIcon, QStringLiteral("Delete Selected Event"));
    m_test = pictureButton(this, QStyle::SP_MediaPlay, QStringLiteral("Test Single Event"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Cue:"), this), 0, 0);
    grid->addWidget(m_cuenum, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Event:"), this), 0, 2);
    grid->addWidget(m_commandType, 0, 3, 1, 3);
    auto *params = new QHBoxLayout;
    for (QLineEdit *f : m_ints) {
        f->setMaximumWidth(48);
        params->addWidget(f);
    }
    params->addWidget(m_data, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { m_add, m_apply, m_remove, m_test })
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(params);
    layout->addLayout(buttons);
    layout->addWidget(frame, 1);
    resize(460, 320);

    connect(m_add, &QPushButton::clicked, this, [this] { addEventClick(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { applyClick(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { remEventClick(); });
    connect(m_test, &QPushButton::clicked, this, [this] { testEventClick(); });
    // activated() fires for the operator's choice and not for setCurrentIndex(), so setFields()
    // can move the combo box without coming back into commandTypeClick().
    connect(m_commandType, &QComboBox::activated, this, [this](int pos) { commandTypeClick(pos); });
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { itemClick(m_list->indexOfTopLevelItem(item) + 1); });
    // The first click of a double click has already gone through itemClick(), so the row's values
    // are in the fields when editing begins.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { doubleClick(); });
}

void SysCommandWindow::load()
{
    // A second run would append the command names to the combo box again.
    if (m_loaded)
        return;
    updateColourTheme();
    m_commandType->addItems(syscommand::commandListNames());
    // Adding items to an empty combo box selects the first one, so the selection is cleared before
    // the default fields are applied.
    m_commandType->setCurrentIndex(-1);
    setFields(CommandFields {});
    // Marks the window as loaded in the workspace layout; closeEvent() sets it back to 0 when
    // closeWhenExiting() returns true.
    showData().workspaceLayout.sysCommand.loaded = -1;
    m_loaded = true;
}

bool SysCommandWindow::editing() const
{
    return m_editor.editing();
}

void SysCommandWindow::updateCommand()
{
    updateEvents();
    m_cuenum->setText(m_editor.selectedCueNumber());
}

void SysCommandWindow::updateEvents()
{
    // The rebuild drops the selection, and selectedRow() then gives 0 until a row is picked again.
    m_list->clear();
    for (const QString &text : m_editor.eventRows())
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList { text }));
}

void SysCommandWindow::updateColourTheme()
{
    applyListTheme(m_list, QApplication::palette().color(QPalette::ToolTipBase));
}

void SysCommandWindow::paintField(QLineEdit *field, bool open)
{
    // The enabled state is also the record of whether a field is open: fields() reads it back into
    // intOpen and dataOpen.
    field->setEnabled(open);
    QPalette p = field->palette();
    p.setColor(QPalette::Base, open ? windowColour() : buttonFace());
    field->setPalette(p);
}

CommandFields SysCommandWindow::fields() const
{
    CommandFields f;
    // The position is -1 while no command is chosen.
    f.commandPos = m_commandType->currentIndex();
    for (size_t i = 0; i < 4; ++i) {
        f.ints[i] = m_ints[i]->text();
        f.intOpen[i] = m_ints[i]->isEnabled();
    }
    f.dataString = m_data->text();
    f.dataOpen = m_data->isEnabled();
    return f;
}

// Writes text and open state together, so that a following fields() call reads back what was set
// here.
void SysCommandWindow::setFields(const CommandFields &f)
{
    m_commandType->setCurrentIndex(f.commandPos);
    for (size_t i = 0; i < 4; ++i) {
        m_ints[i]->setText(f.ints[i]);
        paintField(m_ints[i], f.intOpen[i]);
    }
    m_data->setText(f.dataString);
    paintField(m_data, f.dataOpen);
}

void SysCommandWindow::commandTypeClick(int pos)
{
    CommandFields f = fields();
    // The position is taken from the argument, so a direct call works even when the combo box
    // still shows another command.
    f.commandPos = pos;
    f.showCommandParameters();
    setFields(f);
}

int SysCommandWindow::selectedRow() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    // A current item can exist without being selected, so both are checked. The result counts from
    // 1, so list index 2 gives 3, and 0 means no row.
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) + 1 : 0;
}

CommandFields SysCommandWindow::fieldsShowingCueReference()
{
    // The number a cue reference resolves to shows before any "Cue number not found!".
    CommandFields f = fields();
    // formatCueReference() works with a command code, not a position in the combo box, hence the
    // conversion.
    f.formatCueReference(syscommand::posToCode(f.commandPos));
    setFields(f);
    return f;
}

void SysCommandWindow::addEventClick()
{
    // The reference is resolved and shown first, so the number is already in the window while
    // addEvent() runs.
    CommandFields f = fieldsShowingCueReference();
    m_editor.addEvent(f);
    setFields(f); // a cue reference shows the number it was resolved to
}

void SysCommandWindow::itemClick(int row)
{
    // Rows count from 1, and indexOfTopLevelItem() gives -1 for an unknown item, which arrives
    // here as 0 and is turned away.
    if (row < 1 || row > m_list->topLevelItemCount())
        return;
    // Makes the row current for direct calls too, so selectedRow() agrees with the values shown.
    m_list->setCurrentItem(m_list->topLevelItem(row - 1));
    CommandFields f = fields();
    // When showEvent() returns false the fields stay as they were.
    if (m_editor.showEvent(row, f))
        setFields(f);
}

void SysCommandWindow::doubleClick()
{
    // With an empty list the editor is not asked at all; with rows but none selected it is given
    // 0, and a refusal leaves the window browsing.
    if (m_list->topLevelItemCount() == 0 || !m_editor.beginEdit(selectedRow()))
        return;
    m_apply->setEnabled(true);
    setButtonBack(m_apply, kApplyGreen);
    m_add->setEnabled(false);
    m_remove->setEnabled(false);
    // The list is locked so that another row cannot be picked over the values being edited. Test
    // stays enabled, so they can be tried before they are applied.
    m_list->setEnabled(false);
    QPalette p = m_list->palette();
    p.setColor(QPalette::Base, buttonFace());
    m_list->setPalette(p);
}

void SysCommandWindow::setBrowsing()
{
    // Undoes each change made by doubleClick(); updateColourTheme() gives the list its normal face
    // back in place of the grey one.
    m_add->setEnabled(true);
    m_remove->setEnabled(true);
    m_list->setEnabled(true);
    m_apply->setEnabled(false);
    updateColourTheme();
    setButtonBack(m_apply, buttonFace());
}

void SysCommandWindow::applyClick()
{
    // Browsing is restored before the editor is called, so the controls come back whatever
    // applyEdit() makes of the fields.
    setBrowsing();
    CommandFields f = fieldsShowingCueReference();
    m_editor.applyEdit(f);
    setFields(f);
}

void SysCommandWindow::remEventClick()
{
    if (m_list->topLevelItemCount() == 0)
        return;
    m_editor.deleteEvent(selectedRow());
}

void SysCommandWindow::testEventClick()
{
    // The fields as they stand are passed, with no row number, so values that have not been added
    // or applied can be tested.
    CommandFields f = fieldsShowingCueReference();
    m_editor.testEvent(f);
    setFields(f);
}

bool SysCommandWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // After the focus change settles, so a click does not drop the selection again.
        QTimer::singleShot(0, field, [field] { field->selectAll(); });
    } else if (event->type() == QEvent::KeyPress && field != m_data) {
        // Returning true swallows the key before the field sees it. The data field is exempt, so
        // free text and key pasting work there.
        const auto *key = static_cast<QKeyEvent *>(event);
        // A null character means the key types nothing, as with Tab or the arrows; such keys are
        // stopped only when Ctrl is held.
        const QChar c = typedChar(key);
        // Only digits may be typed into an integer field, and nothing may be pasted by a
        // key (Ctrl+V included); Tab, Return and the moving keys pass.
        if (!c.isNull())
            return !CommandFields::acceptsIntegerKey(c);
        if (key->modifiers() & Qt::ControlModifier)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SysCommandWindow::closeEvent(QCloseEvent *event)
{
    WindowLayout &layout = showData().workspaceLayout.sysCommand;
    // closeWhenExiting() is given the event and the layout's visible flag. closedByOperator() goes
    // out only when it returns false, so listeners do not take the other case for the operator's
    // wish.
    if (declarations::closeWhenExiting(this, event, layout.visible))
        layout.loaded = 0;
    else
        emit closedByOperator();
}

} // namespace kvx
