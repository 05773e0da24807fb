/*
 * Lays out the player editor's controls, passes what the user does to PlayerEditor or
 * PlayerFileAssignment, and shows the editor's state again. Data runs in a circle: signals and the
 * event filter call the editor, and refresh() copies the editor's view into the widgets without
 * setting off those calls again. The event filter handles what the plain widgets do not offer: key
 * checks in the time boxes, dragging on the pan label, clicks on the routing labels and file
 * drops. The editor and the file assignment are held by reference and must outlive the window.
 */
#include "audio/editor/ui/player_editor_window.h"

#include "audio/control/player_entry.h"
#include "audio/editor/player_actions.h"
#include "audio/editor/player_editor.h"
#include "audio/editor/player_editor_fields.h"
#include "audio/editor/player_file_assignment.h"
#include "audio/editor/routing_popup_model.h"
#include "audio/editor/ui/player_transport_panel.h"
#include "show/conversions.h"
#include "widgets/knob_canvas.h"
#include "widgets/typed_key.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace kvx {

namespace {

QLabel *caption(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

// Every widget that refresh() writes to must exist before the call at the end, so new controls
// belong above it.
PlayerEditorWindow::PlayerEditorWindow(PlayerEditor &editor, PlayerFileAssignment &files,
                                       QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_files(files)
{
    setObjectName(QStringLiteral("wavPlayer"));
    auto *grid = new QGridLayout(this);

    m_curPlayer = new QLabel(QStringLiteral("1"), this);
    m_players = new QSpinBox(this);
    // The range is set before the connection, because raising the minimum to 1 changes the spin
    // box's initial 0 and would otherwise call the editor during construction.
    m_players->setRange(1, 64);
    connect(m_players, &QSpinBox::valueChanged, this,
            [this](int v) { m_editor.showPlayerArrow(v); });
    grid->addWidget(caption(QStringLiteral("Player:"), this), 0, 0);
    grid->addWidget(m_curPlayer, 0, 1);
    grid->addWidget(m_players, 0, 2);

    m_action = new QComboBox(this);
    m_action->addItems(playeractions::actionNames());
    // The activated signal comes only from a choice by the user, so the setCurrentIndex() calls in
    // refresh() do not come back as a new action or control group.
    connect(m_action, &QComboBox::activated, this, [this](int i) { m_editor.actionChosen(i); });
    m_control = new QComboBox(this);
    m_control->addItems(playeractions::controlGroupNames());
    connect(m_control, &QComboBox::activated, this,
            [this](int i) { m_editor.controlGroupChosen(i); });
    grid->addWidget(caption(QStringLiteral("Action:"), this), 1, 0);
    grid->addWidget(m_action, 1, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("CG:"), this), 1, 3);
    grid->addWidget(m_control, 1, 4);

    m_waveName = new QLineEdit(this);
    m_waveName->setObjectName(QStringLiteral("waveName"));
    // The name cannot be typed, but the box remains a drop target; eventFilter() answers its drag
    // and drop events before the line edit sees them.
    m_waveName->setReadOnly(true);
    m_waveName->setAcceptDrops(true);
    m_waveName->installEventFilter(this);
    m_duration = new QLineEdit(this);
    m_duration->setObjectName(QStringLiteral("fileDuration"));
    m_duration->setReadOnly(true);
    m_duration->setMaximumWidth(70);
    m_openFile = new QToolButton(this);
    m_openFile->setText(QStringLiteral("..."));
    m_openFile->setToolTip(QStringLiteral("Load Wave File to Player"));
    connect(m_openFile, &QToolButton::clicked, this, [this] { m_files.loadPlayerFile(false); });
    grid->addWidget(m_waveName, 2, 0, 1, 4);
    grid->addWidget(m_duration, 2, 4);
    grid->addWidget(m_openFile, 2, 5);

    m_fader = new KnobCanvas(knobart::playerFader(), KnobCanvas::Axis::Vertical, QPoint(2, 0),
                             playerfields::kKnobTravel, this);
    m_fader->setObjectName(QStringLiteral("fadermask"));
    m_fader->setLaw(conversions::faderToDb, conversions::dbToFader);
    connect(m_fader, &KnobCanvas::knobMoved, this, [this](int y) { m_editor.moveKnob(y); });
    connect(m_fader, &KnobCanvas::rightClicked, this, [this] { m_editor.toggleFaderIsolation(); });
    grid->addWidget(m_fader, 3, 0, 5, 1);

    m_level = new QLineEdit(this);
    m_level->setObjectName(QStringLiteral("faderLevel"));
    m_level->setMaximumWidth(60);
    m_level->setToolTip(
        QStringLiteral("Shows current fader level or click to isolate fader and pan from Outputs"));
    m_level->installEventFilter(this);
    // Return emits returnPressed and then editingFinished. The comparison in the second handler
    // skips another enterLevel() when the box already agrees with the view.
    connect(m_level, &QLineEdit::returnPressed, this,
            [this] { m_editor.enterLevel(m_level->text()); });
    // Leaving the box with Tab or a click takes a typed level as Return does, so the box
    // never shows a level the entry does not hold.
    connect(m_level, &QLineEdit::editingFinished, this, [this] {
        if (m_level->text() != m_editor.view().levelText)
            m_editor.enterLevel(m_level->text());
    });
    m_dbLabel = caption(QStringLiteral("dB"), this, "dblabel");
    grid->addWidget(m_level, 3, 1);
    grid->addWidget(m_dbLabel, 3, 2);

    m_panLabel = caption(QStringLiteral("Pan:"), this, "panlabel");
    m_pan = new QLabel(QStringLiteral("<C>"), this);
    m_pan->setObjectName(QStringLiteral("pan"));
    m_pan->setFrameShape(QFrame::Box);
    m_pan->setAlignment(Qt::AlignCenter);
    m_pan->setAutoFillBackground(true);
    m_pan->installEventFilter(this);
    m_panArrows = new QSpinBox(this);
    m_panArrows->setRange(-100, 100);
    connect(m_panArrows, &QSpinBox::valueChanged, this, [this](int v) { m_editor.panArrows(v); });
    grid->addWidget(m_panLabel, 4, 1);
    grid->addWidget(m_pan, 4, 2);
    grid->addWidget(m_panArrows, 4, 3);

    m_fadeLabel = caption(QStringLiteral("Fade (s) In:"), this, "fadelabel");
    m_fadeIn = timeBox(QStringLiteral("fadeTime"));
    m_fadeOut = timeBox(QStringLiteral("fadeOutTime"));
    m_wait = timeBox(QStringLiteral("offsetTime"));
    for (QLineEdit *fade : { m_fadeIn, m_fadeOut }) {
        // Captured by value, since one pair of handlers serves both boxes and the flag tells the
        // editor which of the two fades is meant.
        const bool out = fade == m_fadeOut;
        // textEdited reports typing but not setText(), so refresh() can fill the box without
        // calling the editor. Code that sets the text on the user's behalf has to call
        // fadeTextChanged() itself, as filterTimeKey() does.
        connect(fade, &QLineEdit::textEdited, this,
                [this, out](const QString &t) { m_editor.fadeTextChanged(out, t); });
        connect(fade, &QLineEdit::editingFinished, this,
                [this, out] { m_editor.fadeBoxLeft(out); });
    }
    // Unlike the fades, the wait time is not sent while it is typed, only when the box is left or,
    // through filterTimeKey(), on Enter.
    connect(m_wait, &QLineEdit::editingFinished, this,
            [this] { m_editor.commitWaitTime(m_wait->text()); });
    grid->addWidget(m_fadeLabel, 5, 1);
    grid->addWidget(m_fadeIn, 5, 2);
    m_fadeOutLabel = caption(QStringLiteral("Out:"), this, "fadeOutLabel");
    m_waitLabel = caption(QStringLiteral("Play Wait (s):"), this, "waitLabel");
    grid->addWidget(m_fadeOutLabel, 5, 3);
    grid->addWidget(m_fadeOut, 5, 4);
    grid->addWidget(m_waitLabel, 6, 1);
    grid->addWidget(m_wait, 6, 2);

    m_loopAll = new QCheckBox(QStringLiteral("Loop All"), this);
    m_freeSync = new QCheckBox(QStringLiteral("Freesync"), this);
    m_autoFollow = new QCheckBox(QStringLiteral("Autofollow"), this);
    m_disabled = new QCheckBox(QStringLiteral("Disabled"), this);
    int column = 1;
    for (QCheckBox *box : { m_loopAll, m_freeSync, m_autoFollow, m_disabled }) {
        // Whichever box is clicked, all four states go to the editor together. The clicked signal
        // is not emitted by setChecked(), so refresh() does not trigger this.
        connect(box, &QCheckBox::clicked, this, [this] {
            m_editor.optionClicked(m_loopAll->isChecked(), m_freeSync->isChecked(),
                                   m_autoFollow->isChecked(), m_disabled->isChecked());
        });
        grid->addWidget(box, 7, column++);
    }

    m_type = new QLabel(QStringLiteral("BUS"), this);
    m_type->setObjectName(QStringLiteral("labelType"));
    m_patch = new QLabel(QStringLiteral("Out 1"), this);
    m_patch->setObjectName(QStringLiteral("labelPatch"));
    // A QLabel has no click signal; the event filter opens the routing pop-up when either label is
    // pressed.
    for (QLabel *l : { m_type, m_patch }) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->installEventFilter(this);
    }
    m_outLabel = caption(QStringLiteral("Out Type:"), this, "outLabel");
    m_patchLabel = caption(QStringLiteral("Patch:"), this, "patchLabel");
    grid->addWidget(m_outLabel, 8, 1);
    grid->addWidget(m_type, 8, 2);
    grid->addWidget(m_patchLabel, 8, 3);
    grid->addWidget(m_patch, 8, 4, 1, 2);

    auto *buttons = new QHBoxLayout;
    const struct
    {
        const char *name, *text, *tip;
        void (PlayerEditor::*run)();
    } entryButtons[] = {
        { "Clear", "Clear", "Clear Current Player", &PlayerEditor::clearEntry },
        { "openExternal", "Edit", "Open Wave File in External Audio Editor",
          &PlayerEditor::editExternal },
        { "editWave", "Waveform", "Display Selected Wave File In Editor to adjust markers",
          &PlayerEditor::editWave },
        { "multiEdit", "Routing Mixer", "Adjust Output Routing", &PlayerEditor::editRouting },
    };
    for (const auto &b : entryButtons) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.text));
        button->setToolTip(QString::fromLatin1(b.tip));
        // The editor, not `this`, sits beside the member pointer: GCC 12's vptr check
        // miscompiles a closure that holds both `this` and a member pointer.
        const auto run = b.run;
        PlayerEditor *editor = &m_editor;
        connect(button, &QToolButton::clicked, this, [editor, run] { (editor->*run)(); });
        buttons->addWidget(button);
    }
    // The lookups go by object name, so they must follow the loop that creates the buttons and
    // match the names in its table. A name that is not found gives null, which refresh() would
    // then dereference.
    m_openExternal = entryButton(QStringLiteral("openExternal"));
    m_editWave = entryButton(QStringLiteral("editWave"));
    m_multiEdit = entryButton(QStringLiteral("multiEdit"));
    buttons->addStretch();
    // Row 9 is left free for the transport panel, which setAudition() adds later.
    grid->addLayout(buttons, 10, 0, 1, 6);

    m_routingMenu = new QMenu(this);
    m_routingMenu->setObjectName(QStringLiteral("routingMenu"));
    refresh();
}

// The event filter installed here gives each time box both the key check and the select-on-click
// behaviour.
QLineEdit *PlayerEditorWindow::timeBox(const QString &name)
{
    auto *box = new QLineEdit(QStringLiteral("0"), this);
    box->setObjectName(name);
    box->installEventFilter(this);
    box->setMaximumWidth(60);
    return box;
}

// Only the first call has an effect: once a panel exists, a later audition is ignored. The cast
// relies on the constructor having installed a QGridLayout.
void PlayerEditorWindow::setAudition(PlayerAudition &audition)
{
    if (m_transport)
        return;
    m_transport = new PlayerTransportPanel(audition, this);
    static_cast<QGridLayout *>(layout())->addWidget(m_transport, 9, 0, 1, 6);
}

// Like box() and label(), this searches by type and object name through all descendants and
// returns null when nothing matches.
QToolButton *PlayerEditorWindow::entryButton(const QString &name) const
{
    return findChild<QToolButton *>(name);
}

QLineEdit *PlayerEditorWindow::box(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

QLabel *PlayerEditorWindow::label(const QString &name) const
{
    return findChild<QLabel *>(name);
}

// Copies the editor's current view into the widgets and never changes the entry itself. A control
// added here must either use a signal that only the user can cause or be blocked like the spin
// boxes.
void PlayerEditorWindow::refresh()
{
    const PlayerEditorView &v = m_editor.view();
    setWindowTitle(v.title);
    if (parentWidget())
        parentWidget()->setWindowTitle(v.title);
    m_curPlayer->setText(QString::number(m_editor.shownPlayer()));
    {
        // valueChanged is also emitted for values set by code. Without the blockers, showing
        // another player would call showPlayerArrow() and panArrows() as if the user had clicked
        // the arrows.
        const QSignalBlocker b1(m_players), b2(m_panArrows);
        m_players->setValue(m_editor.shownPlayer());
        m_panArrows->setValue(m_editor.shownPan());
    }
    m_action->setCurrentIndex(v.action);
    m_control->setCurrentIndex(v.controlGroup);
    m_waveName->setText(v.waveName);
    // The placeholder text is compared literally, so it must match the one the view uses; with it
    // shown there is no path to offer as a tool tip.
    m_waveName->setToolTip(v.waveName == QLatin1String("<No File Selected>")
                               ? QString()
                               : m_editor.shownEntry().filePath);
    m_duration->setText(v.duration);
    m_duration->setStyleSheet(
        v.trimmed ? QStringLiteral("background: rgb(255,192,192); color: black") : QString());
    // Only a focused box that already shows the right level is left alone, which keeps its cursor
    // and selection. Any other text is replaced, even while the box has the focus.
    if (!m_level->hasFocus() || m_level->text() != v.levelText)
        m_level->setText(v.levelText);
    m_level->setStyleSheet(v.levelBoxYellow ? QStringLiteral("background: yellow; color: black")
                                            : QString());
    m_pan->setText(v.panText);
    // Setting a text moves the cursor to the end and drops the selection, so a box that already
    // reads correctly is not touched while someone is typing in it.
    for (auto [box, text] : { std::pair { m_fadeIn, v.fadeText },
                              { m_fadeOut, v.fadeOutText },
                              { m_wait, v.waitText } })
        if (box->text() != text)
            box->setText(text);
    m_loopAll->setChecked(v.loopAll);
    m_freeSync->setChecked(v.freeSync);
    m_autoFollow->setChecked(v.autoFollow);
    m_disabled->setChecked(v.disabled);
    m_type->setText(v.typeLabel);
    m_patch->setText(v.patchLabel);

    // The action's groups of controls, each caption switched with its group.
    const ActionControls &on = v.enabled;
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_waveName, m_duration, m_openFile, m_wait, m_waitLabel, m_fadeOut, m_fadeOutLabel,
             m_freeSync, m_loopAll, m_openExternal, m_editWave })
        w->setEnabled(on.fileFields);
    // The enabled state of the two routing labels also decides whether a press on them opens the
    // pop-up.
    m_type->setEnabled(on.fileFields && v.routingLabelsEnabled);
    for (QWidget *w :
         std::initializer_list<QWidget *> { m_fadeIn, m_pan, m_panArrows, m_autoFollow })
        w->setEnabled(on.fadeAndPan);
    m_level->setEnabled(on.levelBox);
    m_fadeLabel->setEnabled(on.levelBox);
    m_patch->setEnabled(on.routingPatch && v.routingLabelsEnabled);
    m_outLabel->setEnabled(on.routingPatch);
    m_patchLabel->setEnabled(on.routingPatch);
    // The routing mixer edits a routing group's levels: only a Multi routing has one.
    m_multiEdit->setEnabled(on.routingPatch && v.multiEditEnabled);
    m_dbLabel->setEnabled(on.fader);
    m_panLabel->setEnabled(on.fader);
    m_fader->setLocked(m_editor.faderLocked());
    m_fader->setKnobPixel(v.knobY);
    m_fader->setKnobDisabled(v.knobDisabled);
}

void PlayerEditorWindow::buildRoutingMenu()
{
    m_routingMenu->clear();
    // Indexed by item number: the title takes 1 and the submenus 2 to 4. Each submenu must come
    // before its items in the list, because its pointer is looked up through the item's parent
    // number.
    QMenu *subs[5] = {};
    for (const RoutingMenuItem &item : m_editor.routingMenuItems()) {
        if (item.title) {
            // The title's caption starts with a dash that is not meant for display, so "-Player
            // Routing" becomes "Player Routing".
            m_routingMenu->addSection(item.caption.mid(1));
            continue;
        }
        if (item.parent == 0) {
            subs[item.number] = m_routingMenu->addMenu(item.caption);
            subs[item.number]->setObjectName(item.caption);
            // Only the marked entry is made checkable, so the others carry no empty check box.
            subs[item.number]->menuAction()->setCheckable(item.checked);
            subs[item.number]->menuAction()->setChecked(item.checked);
            continue;
        }
        QAction *a = subs[item.parent]->addAction(item.caption);
        a->setCheckable(item.checked);
        a->setChecked(item.checked);
        // The handler runs long after the item list is gone, so it captures copies of the two
        // numbers and not the item.
        const int submenu = item.parent;
        const int key = item.key;
        connect(a, &QAction::triggered, this,
                [this, submenu, key] { m_editor.routingPicked(submenu, key); });
    }
}

// Returns null when the editor does not allow the pop-up. The menu is rebuilt each time so that
// its marks follow the stored routing, and popup() returns at once: the choice arrives later
// through the triggered handlers.
QMenu *PlayerEditorWindow::showRoutingPopup(QPoint at)
{
    if (!m_editor.routingPopupEnabled())
        return nullptr;
    buildRoutingMenu();
    m_routingMenu->popup(at);
    return m_routingMenu;
}

// The fade and wait boxes take numbers only; Enter confirms the wait. True: key consumed.
bool PlayerEditorWindow::filterTimeKey(QLineEdit *box, QKeyEvent *key)
{
    // Enter is the boxes' own key; every other key but a typed character passes.
    const QChar c = typedChar(key);
    const bool backspace = c == QLatin1Char('\b');
    // Return and the keypad's Enter count as the same key from here on.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (c.isNull() && !enter)
        return false;
    if (box == m_wait) {
        if (enter) {
            // The key is consumed, so the line edit does not emit editingFinished for it and the
            // commit has to be made here.
            m_editor.commitWaitTime(m_wait->text());
            return true;
        }
        // The result is inverted because true drops the key: a digit gives false and reaches the
        // box, a letter gives true and is lost.
        return !(backspace || c == QLatin1Char('.') || c.isDigit());
    }
    if (backspace && box->text().size() == 1) {
        // An emptied fade box reads 0, selected so that typing replaces it.
        box->setText(QStringLiteral("0"));
        // setText() does not emit textEdited, so the editor is told of the new 0 directly;
        // otherwise it would keep the fade from before the deletion.
        m_editor.fadeTextChanged(box == m_fadeOut, box->text());
        box->selectAll();
        return true;
    }
    // With more than one character left, the box deletes by itself and textEdited reports the
    // result.
    if (backspace)
        return false;
    return !playerfields::fadeBoxTakesKey(box->text(), enter ? QLatin1Char('\r') : c);
}

// Returning true keeps the event from the watched widget, false lets the widget handle it as
// usual. The focus and click block comes before the label blocks, but labels fail its cast and so
// still reach their own handling.
bool PlayerEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        for (QLineEdit *box : { m_fadeIn, m_fadeOut, m_wait })
            if (watched == box)
                return filterTimeKey(box, static_cast<QKeyEvent *>(event));
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) {
        // A click into a number box or focusing it selects its text, so typing replaces it.
        if (auto *box = qobject_cast<QLineEdit *>(watched); box && box != m_waveName) {
            // Queued, because the line edit handles the click or focus event only after this
            // filter returns and would undo a selection made now.
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
            return false;
        }
    }
    if ((watched == m_type || watched == m_patch) && event->type() == QEvent::MouseButtonPress) {
        auto *l = static_cast<QLabel *>(watched);
        // An event filter sees presses on a disabled label too, so the state is tested here. The
        // press is consumed in either case.
        if (l->isEnabled())
            showRoutingPopup(l->mapToGlobal(QPoint(0, l->height())));
        return true;
    }
    if (watched == m_pan && m_pan->isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_panDragging = true;
            m_panLastY = static_cast<QMouseEvent *>(event)->position().toPoint().y();
            m_pan->setStyleSheet(QStringLiteral("background: rgb(192,255,255)"));
            return true;
        case QEvent::MouseMove:
            if (m_panDragging) {
                // Only the direction since the previous move counts, not the distance: at pan 10,
                // a move from y 40 to 55 asks for 9. The value is not limited here, so at 100 an
                // upward move passes 101 to panArrows().
                const int y = static_cast<QMouseEvent *>(event)->position().toPoint().y();
                // One step per move: down walks left, up or sideways walks right.
                m_editor.panArrows(m_editor.shownPan() + (y > m_panLastY ? -1 : 1));
                m_panLastY = y;
            }
            return true;
        case QEvent::MouseButtonRelease:
            m_panDragging = false;
            m_pan->setStyleSheet(QString());
            return true;
        // The first click's release has already ended its drag, and this event starts no new one,
        // so moving before the second release does not shift the centred pan.
        case QEvent::MouseButtonDblClick:
            m_editor.centrePan();
            return true;
        default:
            break;
        }
    }
    if (watched == m_waveName) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Drag-enter and drag-move events both derive from QDropEvent, so one cast serves
            // both. Only the first file of a drag is considered, and a URL that is not local gives
            // an empty path.
            auto *e = static_cast<QDropEvent *>(event);
            const QList<QUrl> urls = e->mimeData()->urls();
            if (!urls.isEmpty() && m_files.acceptsDrop(urls.first().toLocalFile()))
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        // Qt delivers a drop only where the preceding drag event was accepted, so the file was
        // already put to acceptsDrop() by then. True is returned so that the line edit does not
        // insert the dropped text itself.
        if (event->type() == QEvent::Drop) {
            auto *e = static_cast<QDropEvent *>(event);
            const QList<QUrl> urls = e->mimeData()->urls();
            if (!urls.isEmpty())
                m_files.dropFile(urls.first().toLocalFile());
            e->acceptProposedAction();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The base class goes first; the callback is optional and runs each time the window is shown, not
// just the first.
void PlayerEditorWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        m_shown();
}

// Escape pressed in a child widget arrives here only if that child leaves it unhandled. With no
// callback set it takes the normal path like other keys.
void PlayerEditorWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_escape) {
        m_escape();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The close is accepted unconditionally, so the callback cannot be used to refuse it; it runs
// before Qt hides the window.
void PlayerEditorWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_closed)
        m_closed();
}

} // namespace kvx
