/*
 * Shows the state of a KeyZoneExplorer and passes the user's input back to it. Input goes to the
 * explorer through signal handlers and an event filter; its changed signal then runs sync, which
 * copies the whole state into the widgets. While sync runs, m_syncing is set so that the widgets'
 * own signals are not taken for input. The explorer counts rows from 1 and the list from 0, so
 * code that crosses between them adds or subtracts 1. The explorer is held by reference and must
 * outlive the window.
 */
#include "midi/events/ui/key_zone_window.h"

#include "midi/events/key_zone_explorer.h"
#include "widgets/contrast.h"
#include "widgets/fader_direction.h"
#include "widgets/pk_button_mod.h"
#include "widgets/typed_key.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

namespace kvx {

KeyZoneWindow::KeyZoneWindow(KeyZoneExplorer &explorer, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_explorer(explorer)
{
    setObjectName(QStringLiteral("zoneExplorer"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("zoneList"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({ QString(), QStringLiteral("Note"), QStringLiteral("Description") });
    m_list->setRootIsDecorated(false);
    m_list->setColumnWidth(0, 20);
    m_list->setColumnWidth(1, 90);
    const QIcon speaker = style()->standardIcon(QStyle::SP_MediaVolume);
    // The item's position is the note number, and handlers derive the row from it: note 60 is item
    // 60 and row 61. Sorting or leaving out items would break this.
    for (int note = 0; note < 128; ++note) {
        auto *item = new QTreeWidgetItem({ QString(), KeyZoneExplorer::noteCell(note), QString() });
        item->setIcon(0, speaker);
        m_list->addTopLevelItem(item);
    }
    // Mouse events go to the viewport, not to the tree widget itself, so the filter has to sit
    // there.
    m_list->viewport()->installEventFilter(this);

    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("portCombo"));
    m_port->addItems({ QStringLiteral("A"), QStringLiteral("B") });
    m_channel = new QComboBox(this);
    m_channel->setObjectName(QStringLiteral("chanCombo"));
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("description"));
    m_velocity = new QLineEdit(this);
    m_velocity->setObjectName(QStringLiteral("audVel"));
    m_velocity->setFixedWidth(40);
    m_velocity->installEventFilter(this);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("audScroll"));
    m_scroll->setRange(0, 127);
    // The top is 127: Up raises the velocity, as a spin box would.
    setMinimumAtTop(m_scroll, false);
    m_last = new QLineEdit(this);
    m_last->setObjectName(QStringLiteral("lastAudNote"));
    m_last->setReadOnly(true);
    auto *cancelLast = new PkButtonMod(this, QStringLiteral("cancelLast"));
    cancelLast->setObjectName(QStringLiteral("cancelLast"));
    cancelLast->setCaption(QStringLiteral("Stop Last"));
    cancelLast->setFixedSize(80, 26);
    auto *notesOff = new PkButtonMod(this, QStringLiteral("notesOff"));
    notesOff->setObjectName(QStringLiteral("notesOff"));
    notesOff->setCaption(QStringLiteral("All Off"));
    notesOff->setFixedSize(80, 26);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_list, 0, 0, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Output Port:"), this), 1, 0);
    grid->addWidget(m_port, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("MIDI Channel:"), this), 1, 2);
    grid->addWidget(m_channel, 1, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Description:"), this), 2, 0);
    grid->addWidget(m_description, 2, 1, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Audition Velocity:"), this), 3, 0);
    auto *vel = new QHBoxLayout;
    vel->addWidget(m_velocity);
    vel->addWidget(m_scroll);
    vel->addStretch(1);
    grid->addLayout(vel, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Last Audition Note:"), this), 3, 2);
    grid->addWidget(m_last, 3, 3);
    grid->addWidget(cancelLast, 3, 4);
    grid->addWidget(notesOff, 3, 5);
    resize(520, 520);

    // Choices go to the explorer as text for the port but as a position for the channel.
    connect(m_port, &QComboBox::activated, this, [this](int i) {
        if (!m_syncing)
            m_explorer.choosePort(m_port->itemText(i));
    });
    connect(m_channel, &QComboBox::activated, this, [this](int i) {
        if (!m_syncing)
            m_explorer.chooseChannel(i);
    });
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        m_explorer.clickRow(m_list->indexOfTopLevelItem(item) + 1);
    });
    // The row is chosen first because doubleClick takes no row of its own.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        m_explorer.clickRow(m_list->indexOfTopLevelItem(item) + 1);
        m_explorer.doubleClick();
    });
    // textEdited is not sent for setText, so the two text boxes need no m_syncing test.
    connect(m_description, &QLineEdit::textEdited, this,
            [this](const QString &t) { m_explorer.setDescription(t); });
    connect(m_velocity, &QLineEdit::textEdited, this,
            [this](const QString &t) { m_explorer.setVelocityText(t); });
    // valueChanged is sent for setValue as well as for the user's moves. Without the test, sync
    // would send the number back as velocity text while someone is typing.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncing)
            m_explorer.setVelocityText(QString::number(v));
    });
    connect(cancelLast, &PkButtonMod::Click, this, [this] { m_explorer.cancelLast(); });
    connect(notesOff, &PkButtonMod::Click, this, [this] { m_explorer.notesOff(); });
    connect(&m_explorer, &KeyZoneExplorer::changed, this, &KeyZoneWindow::sync);
    // Fills the widgets once by hand, since changed reports later changes only.
    sync();
}

void KeyZoneWindow::sync()
{
    m_syncing = true;
    setWindowTitle(m_explorer.caption());
    // Any port text other than "B" shows as A.
    m_port->setCurrentIndex(m_explorer.portText() == QLatin1String("B") ? 1 : 0);
    const QStringList names = m_explorer.channelNames();
    QStringList shown;
    for (int i = 0; i < m_channel->count(); ++i)
        shown << m_channel->itemText(i);
    // Refilling resets the current entry, so the names are replaced only when they differ, and the
    // position is set afterwards in either case.
    if (shown != names) {
        m_channel->clear();
        m_channel->addItems(names);
    }
    m_channel->setCurrentIndex(m_explorer.channelPosition());
    for (int row = 1; row <= 128; ++row)
        m_list->topLevelItem(row - 1)->setText(2, m_explorer.descriptionCell(row));
    // Row 0 or below leaves the list's current item as it was.
    if (m_explorer.selectedRow() >= 1)
        m_list->setCurrentItem(m_list->topLevelItem(m_explorer.selectedRow() - 1));
    // A waiting pick shows the list light yellow; its text stays readable on it in a dark
    // theme too (whose text is light).
    QPalette p = palette();
    if (m_explorer.pickWaiting()) {
        const QColor yellow(255, 255, 192);
        p.setColor(QPalette::Base, yellow);
        p.setColor(QPalette::Text, readableTextColour(yellow, p.color(QPalette::Text)));
    }
    // The palette is built from the window's own on each run, so the yellow goes away at the first
    // sync after the pick has ended.
    m_list->setPalette(p);
    // setText moves the cursor to the end, so an equal text is left alone; otherwise typing in the
    // middle would jump.
    if (m_description->text() != m_explorer.description())
        m_description->setText(m_explorer.description());
    if (m_velocity->text() != m_explorer.velocityText())
        m_velocity->setText(m_explorer.velocityText());
    m_scroll->setValue(m_explorer.velocity());
    m_last->setText(m_explorer.lastAudition());
    m_syncing = false;
}

bool KeyZoneWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The icon column: positions are from the list's left edge.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The viewport lies inside the list's frame, so its x has to be mapped to the list.
        const int x = m_list->viewport()->mapTo(m_list, mouse->position().toPoint()).x();
        // The filter runs before the list handles the release and sends itemClicked. Choosing the
        // row here makes it current before mouseUp gets the position. A release below the last
        // item still calls mouseUp, with the row unchanged.
        if (QTreeWidgetItem *item = m_list->itemAt(mouse->position().toPoint()))
            m_explorer.clickRow(m_list->indexOfTopLevelItem(item) + 1);
        m_explorer.mouseUp(x);
    } else if (watched == m_velocity && event->type() == QEvent::KeyPress) {
        const QChar c = typedChar(static_cast<QKeyEvent *>(event));
        // The size of the selection goes along because the typed character would replace it.
        // Returning true drops a refused key; keys without a character pass.
        if (!c.isNull()
            && !KeyZoneExplorer::velocityKeyAccepted(m_velocity->text(),
                                                     int(m_velocity->selectedText().size()), c))
            return true;
    } else if (watched == m_velocity && event->type() == QEvent::FocusOut) {
        m_explorer.setVelocityText(m_velocity->text());
    }
    return QWidget::eventFilter(watched, event);
}

void KeyZoneWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The list has a palette set by sync, so it must be rebuilt when the window's colours change.
    if (event->type() == QEvent::PaletteChange && !m_syncing)
        sync();
}

void KeyZoneWindow::closeEvent(QCloseEvent *event)
{
    // Unloads the explorer before the window takes its normal close.
    m_explorer.unload();
    QWidget::closeEvent(event);
}

} // namespace kvx
