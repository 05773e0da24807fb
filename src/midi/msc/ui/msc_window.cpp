/*
 * Shows the form and event list held by MscControl and hands the user's edits back to it. An edit
 * goes from a widget through a MscControl setter, and the control's change signals call the sync
 * methods, which refill the widgets from its state. Combo boxes and tabs also signal when code
 * changes them, so a shared flag mutes their handlers during a refill. An event filter checks
 * typed characters before a line edit sees them. Widgets are looked up by object name, so a name
 * must be spelled the same where it is created and where it is used.
 */
#include "midi/msc/ui/msc_window.h"

#include "midi/msc/msc_control.h"
#include "midi/msc/msc_tables.h"
#include "shell/shell_state.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "widgets/contrast.h"
#include "widgets/typed_key.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvx {

namespace {

// The position in this array is the time field's number everywhere in the window: in the labels,
// in m_time, in the calls to the control and in the order syncForm() fills the fields.
const char *const kTimeNames[5] = { "hours", "mins", "secs", "frames", "subframes" };
// The labels for frames and subframes differ in case alone.
const char *const kTimeLabels[5] = { "H:", "M:", "S:", "F:", "f:" };
const QColor kEnabledField(0xFF, 0xFF, 0xFF);
const QColor kDisabledField(0xB4, 0xB4, 0xB4); // the inactive-border system colour
const QColor kDarkDisabledField(0x50, 0x50, 0x50);
const QColor kButtonFace(0xF0, 0xF0, 0xF0);
const QColor kApplyInEdit(192, 255, 192);
const QColor kInfoBackground(0xFF, 0xFF, 0xE1); // the tooltip system colour

enum class Glyph { Add, Apply, Delete, Test };

// Button pictures drawn in code, so the window needs no picture files.
QIcon glyphIcon(Glyph glyph)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0x20, 0x20, 0x20), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (glyph) {
    case Glyph::Add:
        // The painter takes a copy of the pen, so the colour has to be set before setPen().
        pen.setColor(QColor(0x10, 0x80, 0x10));
        p.setPen(pen);
        p.drawLine(12, 4, 12, 20);
        p.drawLine(4, 12, 20, 12);
        break;
    case Glyph::Apply:
        pen.setColor(QColor(0x10, 0x60, 0xC0));
        p.setPen(pen);
        p.drawPolyline(QPolygon({ QPoint(4, 13), QPoint(10, 19), QPoint(20, 5) }));
        break;
    case Glyph::Delete:
        pen.setColor(QColor(0xC0, 0x20, 0x20));
        p.setPen(pen);
        p.drawLine(5, 5, 19, 19);
        p.drawLine(19, 5, 5, 19);
        break;
    case Glyph::Test:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x20, 0x20));
        p.drawPolygon(QPolygon({ QPoint(7, 4), QPoint(20, 12), QPoint(7, 20) }));
        break;
    }
    return QIcon(pm);
}

// Sets the same colours for all three palette groups, so a field keeps the given colour when it is
// disabled or its window loses focus. Window is set along with Base because the automatic
// background fill paints with the widget's background role.
void setBase(QWidget *w, const QColor &base, const QColor &text = Qt::black)
{
    QPalette pal = w->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        pal.setColor(group, QPalette::Base, base);
        pal.setColor(group, QPalette::Window, base);
        pal.setColor(group, QPalette::Text, text);
    }
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

MscWindow::MscWindow(MscControl &control, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_control(control)
{
    setWindowTitle(QStringLiteral("MIDI Show Control"));
    setObjectName(QStringLiteral("MSC"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cue:"), this));
    m_cueNumber = new QLineEdit(this);
    m_cueNumber->setObjectName(QStringLiteral("cuenum"));
    m_cueNumber->setReadOnly(true);
    m_cueNumber->setMaximumWidth(90);
    top->addWidget(m_cueNumber);
    top->addStretch();

    // The page order fixes the tab numbers: 0 for MSC, 1 for MMC and 2 for SysEx. makePortCombo()
    // is given the same numbers, so moving a page means changing them too.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(buildMscPage(), QStringLiteral("MIDI Show Control"));
    m_tabs->addTab(buildMmcPage(), QStringLiteral("MIDI Machine Control"));
    m_tabs->addTab(buildSysexPage(), QStringLiteral("System Exclusive"));
    // Connected after the pages are added, because adding the first page already changes the
    // current tab and would report tab 0 to the control.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!m_syncing)
            m_control.setTab(tab);
    });

    auto *timeRow = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        timeRow->addWidget(new QLabel(QLatin1String(kTimeLabels[i]), this));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(kTimeNames[i]));
        edit->setMaxLength(2);
        edit->setFixedWidth(34);
        // Lets eventFilter() check typed keys and follow the focus of this field.
        edit->installEventFilter(this);
        // textEdited fires for user edits but not for setText(), so a refill does not come back
        // through this handler and no m_syncing test is needed.
        connect(edit, &QLineEdit::textEdited, this,
                [this, i](const QString &text) { m_control.setTimeText(i, text); });
        m_time[i] = edit;
        timeRow->addWidget(edit);
    }
    timeRow->addStretch();

    m_output = new QLineEdit(this);
    m_output->setObjectName(QStringLiteral("outputstring"));
    m_output->setReadOnly(true);
    setBase(m_output, kButtonFace);

    auto *buttons = new QHBoxLayout;
    connect(makeButton("add", "Add New Event", glyphIcon(Glyph::Add)), &QToolButton::clicked,
            &m_control, &MscControl::add);
    connect(makeButton("apply", "Apply Changes", glyphIcon(Glyph::Apply)), &QToolButton::clicked,
            &m_control, &MscControl::apply);
    connect(makeButton("del", "Delete Selected Event", glyphIcon(Glyph::Delete)),
            &QToolButton::clicked, &m_control, &MscControl::del);
    connect(makeButton("test", "Test Event", glyphIcon(Glyph::Test)), &QToolButton::clicked,
            &m_control, &MscControl::test);
    // Fetches the buttons by the names given just above; the order here is their order on screen.
    for (const char *name : { "add", "apply", "del", "test" })
        buttons->addWidget(button(QLatin1String(name)));
    buttons->addStretch();

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("Eventlist"));
    // Column 0 holds the row text and column 1 the event index, which syncList() also compares to
    // see whether a row has changed.
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setColumnWidth(0, 420);
    m_list->header()->setStretchLastSection(true);
    m_list->setMinimumHeight(110);
    // The control is given the row's position in the list, not the event index from column 1.
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        m_control.itemClick(m_list->indexOfTopLevelItem(item));
    });
    // Passes no row, because the first click of the pair has already reported it through
    // itemClicked.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { m_control.doubleClick(); });

    // Enter applies while Apply is offered.
    for (auto key : { Qt::Key_Return, Qt::Key_Enter }) {
        // Qt has separate key codes for the main Enter key and the one on the number pad, so each
        // gets its own shortcut.
        auto *enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WindowShortcut);
        connect(enter, &QShortcut::activated, this, [this] {
            if (m_control.applyEnabled())
                m_control.apply();
        });
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tabs);
    layout->addLayout(timeRow);
    layout->addWidget(m_output);
    layout->addLayout(buttons);
    layout->addWidget(m_list, 1);
    resize(560, 560);

    // From here on a change in the control refreshes the widgets. All widgets must exist by now,
    // since the sync methods use what they look up without a null check.
    connect(&m_control, &MscControl::formChanged, this, &MscWindow::syncForm);
    connect(&m_control, &MscControl::listChanged, this, &MscWindow::syncList);
    connect(&m_control, &MscControl::editModeChanged, this, &MscWindow::syncEditMode);
    connect(&m_control, &MscControl::sysexFocusRequested, this,
            [this] { field(QStringLiteral("sysexdata"))->setFocus(); });

    updateColourTheme();
    // The control may have been loaded before this window was built, and then its current state is
    // kept. The three sync calls below fill the widgets in either case, whether or not loading
    // sent a signal.
    if (!m_control.isLoaded())
        m_control.load();
    syncForm();
    syncList();
    syncEditMode();
    showData().workspaceLayout.MSC.loaded = -1;
}

// Lays out the MSC page in a four-column grid. The page has no parent until addTab() takes it
// over, and the widgets made with the window as parent move to the page when its layout receives
// them. The lookup by name still finds them because findChild() searches all levels.
QWidget *MscWindow::buildMscPage()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    auto label = [&](const char *text) {
        return new QLabel(QLatin1String(text), page);
    };
    // In this list the row number equals the value, so the setters of the device, control, value
    // and macro boxes receive the value itself: row 127 is "7F".
    const QStringList &values = msc::valueRowNames();
    g->addWidget(label("Category:"), 0, 0);
    g->addWidget(makeCombo("catcombo", msc::mscCommandFormatNames(), &MscControl::setFormatRow), 0,
                 1, 1, 3);
    g->addWidget(label("Command:"), 1, 0);
    g->addWidget(makeCombo("comcombo", msc::mscCommandNames(), &MscControl::setCommandRow), 1, 1, 1,
                 3);
    g->addWidget(label("Device ID:"), 2, 0);
    g->addWidget(makeCombo("devcombo", values, &MscControl::setDevice), 2, 1);
    g->addWidget(label("Port:"), 2, 2);
    g->addWidget(makePortCombo(QStringLiteral("portCombo"), 0), 2, 3);

    // The captions of fields that can be switched off are kept as members, so that syncForm() can
    // grey them together with their fields.
    m_hexLabel = label("Hex String:");
    g->addWidget(m_hexLabel, 3, 0);
    g->addWidget(makeField(QStringLiteral("hexstring"), &MscControl::setHexString), 3, 1, 1, 3);

    const char *qNames[3] = { "qnum", "qlist", "qpath" };
    const char *qCaptions[3] = { "Q Num:", "Q List:", "Q Path:" };
    // Runs parallel to the names and captions above: entry i of all three arrays describes the
    // same field.
    void (MscControl::*qSetters[3])(const QString &)
        = { &MscControl::setQNumber, &MscControl::setQList, &MscControl::setQPath };
    for (int i = 0; i < 3; ++i) {
        m_qLabels[i] = label(qCaptions[i]);
        g->addWidget(m_qLabels[i], 4 + i, 0);
        g->addWidget(makeField(QLatin1String(qNames[i]), qSetters[i]), 4 + i, 1, 1, 3);
    }

    m_contLabel = label("Control:");
    g->addWidget(m_contLabel, 7, 0);
    g->addWidget(makeCombo("cont1combo", values, &MscControl::setControl1), 7, 1);
    g->addWidget(makeCombo("cont2combo", values, &MscControl::setControl2), 7, 2);
    m_valLabel = label("Value:");
    g->addWidget(m_valLabel, 8, 0);
    g->addWidget(makeCombo("val1Combo", values, &MscControl::setValue1), 8, 1);
    g->addWidget(makeCombo("val2Combo", values, &MscControl::setValue2), 8, 2);
    m_macLabel = label("Macro:");
    g->addWidget(m_macLabel, 9, 0);
    g->addWidget(makeCombo("macrocombo", values, &MscControl::setMacro), 9, 1);
    g->setColumnStretch(3, 1);
    return page;
}

// Both boxes pass on row numbers. For the action that is not the MMC code: "0D  MMC Reset" is row
// 10.
QWidget *MscWindow::buildMmcPage()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    g->addWidget(new QLabel(QStringLiteral("MIDI Machine Control:"), page), 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Action:"), page), 1, 0);
    g->addWidget(makeCombo("actionCombo", msc::mmcCommandNames(), &MscControl::setMmcCommandRow), 1,
                 1);
    g->addWidget(new QLabel(QStringLiteral("Device ID:"), page), 2, 0);
    QComboBox *device = makeCombo("mmcdev", msc::valueRowNames(), &MscControl::setMmcDevice);
    device->setMaximumWidth(70);
    g->addWidget(device, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Output Port:"), page), 3, 0);
    g->addWidget(makePortCombo(QStringLiteral("port1"), 1), 3, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(4, 1);
    return page;
}

QWidget *MscWindow::buildSysexPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->addWidget(
        new QLabel(QStringLiteral("Enter System Exclusive Data below in Hex Format:"), page));
    v->addWidget(makeField(QStringLiteral("sysexdata"), &MscControl::setSysexData));
    auto *portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel(QStringLiteral("Output Port:"), page));
    portRow->addWidget(makePortCombo(QStringLiteral("port2"), 2));
    portRow->addStretch();
    v->addLayout(portRow);
    auto *note = new QLabel(
        QStringLiteral("Note: SysEx Data should always begin with F0 and end with F7. If these "
                       "are missing receivers may ignore the data, or worse, become corrupt."),
        page);
    note->setWordWrap(true);
    v->addWidget(note);
    v->addStretch();
    return page;
}

// Makes a combo box whose row changes go to the given setter. The rows are added before the signal
// is connected, because filling an empty box selects its first row and would otherwise send row 0
// to the control.
QComboBox *MscWindow::makeCombo(const QString &name, const QStringList &rows,
                                void (MscControl::*setter)(int))
{
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    c->addItems(rows);
    c->setMaxVisibleItems(20);
    // Not `this` beside the member pointer: GCC 12's vptr check miscompiles that closure.
    MscControl *control = &m_control;
    // A pointer, so that the handler reads the flag as it is when the signal arrives; a copied
    // bool would stay at the value it had during construction.
    const bool *syncing = &m_syncing;
    connect(c, &QComboBox::currentIndexChanged, this, [control, syncing, setter](int row) {
        if (!*syncing)
            (control->*setter)(row);
    });
    return c;
}

// Makes a line edit that sends each user edit to the setter. Its object name also decides which
// key check eventFilter() applies, so a field with a new name gets none until it is added there.
QLineEdit *MscWindow::makeField(const QString &name, void (MscControl::*setter)(const QString &))
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    e->installEventFilter(this);
    // The control is captured, not the window: the sanitizer's type check of a member
    // pointer called through a captured `this` misreads the object.
    MscControl *control = &m_control;
    connect(e, &QLineEdit::textEdited, this,
            [control, setter](const QString &text) { (control->*setter)(text); });
    return e;
}

// The tab number tells the control which page's port changed: 0 for MSC, 1 for MMC, 2 for SysEx.
// Row 0 is port A and row 1 is port B.
QComboBox *MscWindow::makePortCombo(const QString &name, int tab)
{
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    c->addItems({ QStringLiteral("A"), QStringLiteral("B") });
    c->setMaximumWidth(70);
    connect(c, &QComboBox::currentIndexChanged, this, [this, tab](int row) {
        if (!m_syncing)
            m_control.setPortRow(tab, row);
    });
    return c;
}

QToolButton *MscWindow::makeButton(const QString &name, const QString &tip, const QIcon &icon)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setAutoFillBackground(true);
    return b;
}

// Returns null for an unknown name.
QComboBox *MscWindow::combo(const QString &name) const
{
    return findChild<QComboBox *>(name);
}

QLineEdit *MscWindow::field(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

QToolButton *MscWindow::button(const QString &name) const
{
    return findChild<QToolButton *>(name);
}

// Leaves equal text alone, because QLineEdit::setText() moves the cursor to the end and drops the
// selection. Without the test, typing a digit in the middle of a field could throw the cursor to
// the end when the form is refilled after the keystroke.
void MscWindow::setText(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// Sets the colours at each call, even if the enabled state stays the same. That is how a change of
// theme reaches the fields: updateColourTheme() runs syncForm(), which comes through here.
void MscWindow::setFieldEnabled(QWidget *w, bool enabled)
{
    w->setEnabled(enabled);
    if (!settings().appearance.darkTheme) {
        setBase(w, enabled ? kEnabledField : kDisabledField);
        return;
    }
    // The dark theme's fields: the theme's colours where the light theme has white, a
    // lighter grey for a field that is off; the text reads on either.
    const ShellState &s = shellState();
    const QColor back = enabled ? QColor::fromRgb(s.darkThemeBackColour) : kDarkDisabledField;
    // The theme's text colour is the preferred one; the helper gets both colours because the grey
    // of a disabled field is not part of the theme.
    setBase(w, back, readableTextColour(back, QColor::fromRgb(s.darkThemeForeColour)));
}

// Copies the control's whole form into the widgets, first the values and then which fields are
// live. It runs for each formChanged signal and also for a change of theme.
void MscWindow::syncForm()
{
    const MscForm &f = m_control.form();
    // Mutes the combo box and tab handlers. Without it, each setCurrentIndex() below that changes
    // a row would call a setter while the form is only half copied.
    m_syncing = true;
    m_tabs->setCurrentIndex(f.tab);
    // Pairs each combo box's object name with its row in the form. The three port boxes have
    // separate rows, one for each page.
    const std::pair<const char *, int> rows[] = {
        { "catcombo", f.page.formatRow },  { "comcombo", f.page.commandRow },
        { "devcombo", f.page.device },     { "cont1combo", f.page.control1 },
        { "cont2combo", f.page.control2 }, { "val1Combo", f.page.value1 },
        { "val2Combo", f.page.value2 },    { "macrocombo", f.page.macro },
        { "portCombo", f.portRow },        { "actionCombo", f.mmcCommandRow },
        { "mmcdev", f.mmcDevice },         { "port1", f.mmcPortRow },
        { "port2", f.sysexPortRow },
    };
    for (const auto &[name, row] : rows)
        combo(QLatin1String(name))->setCurrentIndex(row);
    setText(field(QStringLiteral("hexstring")), f.page.hexString);
    setText(field(QStringLiteral("qnum")), f.page.qNumber);
    setText(field(QStringLiteral("qlist")), f.page.qList);
    setText(field(QStringLiteral("qpath")), f.page.qPath);
    setText(field(QStringLiteral("sysexdata")), f.sysexData);
    // Must keep the order of kTimeNames, since entry i is written to m_time[i].
    const QString *times[5] = { &f.page.time.hours, &f.page.time.mins, &f.page.time.secs,
                                &f.page.time.frames, &f.page.time.subframes };
    for (int i = 0; i < 5; ++i) {
        setText(m_time[i], *times[i]);
        setFieldEnabled(m_time[i], f.timeEnabled);
    }
    setText(m_output, f.output);
    setText(m_cueNumber, f.cueNumber);

    setFieldEnabled(field(QStringLiteral("hexstring")), f.hexEnabled);
    m_hexLabel->setEnabled(f.hexEnabled);
    const bool q[3] = { f.qNumberEnabled, f.qListEnabled, f.qPathEnabled };
    const char *qNames[3] = { "qnum", "qlist", "qpath" };
    for (int i = 0; i < 3; ++i) {
        setFieldEnabled(field(QLatin1String(qNames[i])), q[i]);
        m_qLabels[i]->setEnabled(q[i]);
    }
    // The control and value boxes are switched as one group, by the same flag.
    for (const char *name : { "cont1combo", "cont2combo", "val1Combo", "val2Combo" })
        setFieldEnabled(combo(QLatin1String(name)), f.setListsEnabled);
    m_contLabel->setEnabled(f.setListsEnabled);
    m_valLabel->setEnabled(f.setListsEnabled);
    setFieldEnabled(combo(QStringLiteral("macrocombo")), f.macroEnabled);
    m_macLabel->setEnabled(f.macroEnabled);
    m_syncing = false;
}

// Brings the list in line with the control's rows, then shows the control's selection.
void MscWindow::syncList()
{
    m_syncing = true;
    const std::vector<MscListRow> &rows = m_control.rows();
    // Rebuilding the items under a click would lose the pressed row (and the double click
    // that follows it), so rows that are already shown are kept.
    bool same = m_list->topLevelItemCount() == int(rows.size());
    // Stops at the first row that differs. A changed event index counts as a difference even when
    // the text is the same.
    for (int i = 0; same && i < int(rows.size()); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        same = item->text(0) == rows[std::size_t(i)].text
            && item->text(1) == QString::number(rows[std::size_t(i)].eventIndex);
    }
    if (!same) {
        m_list->clear();
        for (const MscListRow &row : rows)
            m_list->addTopLevelItem(
                new QTreeWidgetItem({ row.text, QString::number(row.eventIndex) }));
    }
    // A selected row outside the list, such as -1, clears the highlight.
    const int selected = m_control.selectedRow();
    if (selected >= 0 && selected < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(selected));
    else
        m_list->clearSelection();
    m_syncing = false;
}

// Shows whether an event is being edited: Apply turns green, and the list is greyed and locked so
// that no other row can be clicked meanwhile.
void MscWindow::syncEditMode()
{
    const bool edit = m_control.editMode();
    button(QStringLiteral("add"))->setEnabled(m_control.addEnabled());
    button(QStringLiteral("del"))->setEnabled(m_control.deleteEnabled());
    QToolButton *apply = button(QStringLiteral("apply"));
    apply->setEnabled(m_control.applyEnabled());
    setBase(apply, edit ? kApplyInEdit : kButtonFace);
    // setBase() does not touch the Button role that a button's face is drawn with, so that role is
    // set here. The palette is read after setBase() to keep the colours it has just set.
    QPalette pal = apply->palette();
    pal.setColor(QPalette::Button, edit ? kApplyInEdit : kButtonFace);
    apply->setPalette(pal);
    // Done before the colouring; setBase() covers the disabled group too, so the locked list still
    // shows the chosen grey.
    m_list->setEnabled(!edit);
    if (edit)
        setBase(m_list, kButtonFace);
    else
        updateColourTheme();
}

// Recolours the entry fields and the event list for the current theme. syncEditMode() also uses it
// to give the list its normal colours back when editing ends.
void MscWindow::updateColourTheme()
{
    // The entry fields take the theme's colours too.
    syncForm();
    if (settings().appearance.darkTheme) {
        const ShellState &s = shellState();
        setBase(m_list, QColor::fromRgb(s.darkThemeBackColour),
                QColor::fromRgb(s.darkThemeForeColour));
    } else {
        setBase(m_list, kInfoBackground, Qt::black);
    }
}

// Filters keys and follows focus for the line edits it is installed on. Returning true swallows
// the event; returning false lets the field handle it as usual.
bool MscWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QWidget::eventFilter(watched, event);
    // A field that is not in m_time gives the end position, 5, which the next test reads as "not a
    // time field".
    const int timeIndex
        = int(std::find(std::begin(m_time), std::end(m_time), edit) - std::begin(m_time));
    const bool isTime = timeIndex < 5;
    const QString name = edit->objectName();
    const bool isHex = name == QLatin1String("hexstring") || name == QLatin1String("sysexdata");
    const bool isQ = name == QLatin1String("qnum") || name == QLatin1String("qlist")
        || name == QLatin1String("qpath");

    if (event->type() == QEvent::KeyPress) {
        const QChar c = typedChar(static_cast<QKeyEvent *>(event));
        // Keys without a character and Backspace skip the checks, so the field can still be
        // corrected.
        if (c.isNull() || c == QLatin1Char('\b'))
            return false;
        if (isTime)
            return !msc::isTimeKey(c);
        if (isQ)
            return !msc::isQFieldChar(c);
        if (isHex) {
            // There are three outcomes: no value drops the key, the same character lets the field
            // insert it itself, and a different character is inserted here in its place.
            const std::optional<QChar> keep = msc::hexKey(c, edit->text());
            if (!keep)
                return true;
            if (*keep != c) {
                // Goes in at the cursor and replaces any selection, as typing would. The signal
                // after it passes the new text to the setter, and returning true stops the field
                // from adding the typed character as well.
                edit->insert(QString(*keep));
                emit edit->textEdited(edit->text());
                return true;
            }
        }
        return false;
    }
    // Waits until the current event has been handled, because the mouse press that gives the focus
    // also places the cursor and would undo a selection made at once. With the field as context,
    // the call is dropped if the field is destroyed first.
    if (isTime && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    // Tells the control which time field was left. The event still goes on to the field, which
    // needs it to stop showing its cursor.
    if (isTime && event->type() == QEvent::FocusOut)
        m_control.timeFocusLost(timeIndex);
    return false;
}

// Qt sends ActivationChange both when the window becomes active and when it stops being so; the
// second test picks the latter. Switching to another window therefore ends edit mode.
void MscWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_control.endEditMode();
    QWidget::changeEvent(event);
}

// Clears just the visible flag; the loaded flag keeps the -1 set by the constructor, because the
// window still exists. The handler runs last, when the window is already hidden.
void MscWindow::closeEvent(QCloseEvent *event)
{
    // The editor stays loaded for the whole run; closing only hides it.
    event->ignore();
    hide();
    showData().workspaceLayout.MSC.visible = 0;
    if (m_closed)
        m_closed();
}

} // namespace kvx
