/*
 * Shows the level adjustment as a dialog with four tabs that are built by one routine from a table
 * of texts. Each control stores its value in the LevelAdjust object and then asks for a new
 * analysis or just a preview, and the tab is redrawn from the resulting view. Loading starts from
 * a timer once the dialog has been set up, and until it ends the handlers store values but analyse
 * nothing. A process that has written its change closes the dialog.
 */
#include "audio/level_adjust/ui/level_adjust_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvx {

namespace {

// Grey is the normal look of a limit box and red says the requested change was cut at that limit.
// Both set the text colour too, so the boxes stay readable under a dark palette.
const QString kGreyStyle = QStringLiteral("background: rgb(224,224,224); color: black");
const QString kRedStyle = QStringLiteral("background: rgb(255,0,0); color: black");

// The row icons, keyed as the rows name them.
QIcon drawRowIcon(const QString &key)
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Any key other than PLAY and FADE gets the blue of a group. The circle leaves one pixel free
    // on each side for its smoothed outline.
    const QColor c = key == QLatin1String("PLAY") ? QColor(0, 170, 0)
        : key == QLatin1String("FADE")            ? QColor(230, 150, 0)
                                                  : QColor(60, 110, 230);
    p.setBrush(c);
    p.setPen(c.darker(150));
    p.drawEllipse(1, 1, 10, 10);
    return QIcon(pm);
}

// Drawn once: a long list asks for one per row.
const QIcon &rowIcon(const QString &key)
{
    // Function statics delay the drawing to the first call, because a QPixmap needs the
    // application object to exist. At namespace scope they would be built too early.
    static const QIcon play = drawRowIcon(QStringLiteral("PLAY"));
    static const QIcon fade = drawRowIcon(QStringLiteral("FADE"));
    static const QIcon group = drawRowIcon(QStringLiteral("GROUP"));
    return key == QLatin1String("PLAY") ? play : key == QLatin1String("FADE") ? fade : group;
}

// The parent owns the box. The same object names recur on several pages, so a search by name has
// to start from the page and not from the dialog.
QLineEdit *displayBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setStyleSheet(kGreyStyle);
    box->setMaximumWidth(70);
    return box;
}

// The count caption may be null, and the tab then gets no count box. The other texts are used
// without a test and must be set.
struct TabText
{
    const char *caption, *label, *what, *heading, *force, *restrict, *count, *firstColumn;
};

// Indexed by the value of LevelTab, so the entries must keep the order of that enum.
const TabText kTabTexts[4] = {
    { "Cue Adjust",
      "Adjust the level of every loaded WavPlayer \"Play\" action in the current cue.",
      "Cue:", "If requested level changes pushes any Player beyond Min/Max level:",
      "Force Player to Max/Min Bounds (will alter mix)",
      "Allow Player to restrict entire cue adjustment", "Players:", "Player" },
    { "Player Adjust",
      "Adjust the level of every loaded WavPlayer \"Play\" or \"Fade\" action matching the "
      "selected WavPlayer within the specified cue range. Multi routing is unaffected.",
      "Player:", "If requested level changes pushes any Player beyond Min/Max level:",
      "Force Player to Max/Min Bounds (will alter mix)",
      "Allow Player to restrict global adjustment", "Total:", "Cue" },
    { "Bus Adjust",
      "Adjust the specified bus level of every loaded WavPlayer \"Play\" action using Bus or "
      "Mono routing.",
      "Bus:", "If requested level changes pushes any bus beyond Min/Max level:",
      "Force bus cue level to Max/Min Bounds (will alter mix)",
      "Allow bus cue level to restrict global adjustment", "Total:", "Cue" },
    { "Multi Adjust",
      "Adjust the specified bus level of every loaded WavPlayer \"Play\" or \"Group Fade\" "
      "action using Multi routing.",
      "Bus:", "If requested level changes pushes any bus beyond Min/Max level:",
      "Force bus cue level to Max/Min Bounds (will alter mix)",
      "Allow bus cue level to restrict global adjustment", nullptr, "Cue" },
};

} // namespace

LevelAdjustWindow::LevelAdjustWindow(LevelAdjust &adjust, int selectedCue, QWidget *parent)
    : QDialog(parent)
    , m_adjust(adjust)
    , m_selectedCue(selectedCue)
{
    setObjectName(QStringLiteral("wavPlayerLevelAdjust"));
    setWindowTitle(QStringLiteral("WavPlayer Level Adjust"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_analysing = new QLabel(QStringLiteral("Analysing Show...Please Wait.."), this);
    m_analysing->setAlignment(Qt::AlignCenter);
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("levelAdjustTab"));
    // The pages are added in enum order, which keeps a page's index equal to its LevelTab value.
    for (LevelTab t : { LevelTab::Cue, LevelTab::Player, LevelTab::Bus, LevelTab::Multi })
        m_tabWidget->addTab(buildTab(t), QString::fromLatin1(kTabTexts[int(t)].caption));
    layout->addWidget(m_analysing);
    layout->addWidget(m_tabWidget, 1);

    m_ignoreFadeOuts = new QCheckBox(
        QStringLiteral("Do not include fades <-90dB in Max calculations (assume Fade and Stop)"),
        this);
    m_ignoreFadeOuts->setObjectName(QStringLiteral("checkIgnoreFadeOuts"));
    // Sets only the box. The matching flag in LevelAdjust starts out true by itself, so the two
    // defaults have to be changed together; the include boxes on the tabs depend on this as well.
    m_ignoreFadeOuts->setChecked(true);
    // The option affects the Player tab alone, so the other three need no new analysis.
    connect(m_ignoreFadeOuts, &QCheckBox::clicked, this, [this](bool on) {
        m_adjust.ignoreFadeOuts = on;
        analyse(LevelTab::Player);
    });
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("butCancel"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_ignoreFadeOuts, 1);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    // The check box and the Close button stay hidden until loading has finished.
    m_ignoreFadeOuts->hide();
    m_close->hide();
    resize(640, 520);

    // The delay gives the dialog time to appear with its waiting text before the analysis occupies
    // the UI thread. With this as the context, the call is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(100, this, [this] { loadLevelAdjust(); });
}

// Fills the tab's entry in m_tabs, which showTab and preview later read. The page has no parent
// yet; addTab takes it over.
QWidget *LevelAdjustWindow::buildTab(LevelTab t)
{
    const TabText &text = kTabTexts[int(t)];
    TabControls &c = m_tabs[size_t(t)];
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    auto *label = new QLabel(QString::fromLatin1(text.label), page);
    label->setWordWrap(true);
    grid->addWidget(label, 0, 0, 1, 6);

    grid->addWidget(new QLabel(QString::fromLatin1(text.what), page), 1, 0);
    // The Cue tab works on the one cue given at the start, so it shows a read-only number where
    // the others get a selector and a range. Code that touches those boxes must leave the Cue tab
    // out.
    if (t == LevelTab::Cue) {
        c.cueNumber = new QLineEdit(QStringLiteral("0.00"), page);
        c.cueNumber->setObjectName(QStringLiteral("cueNumber"));
        c.cueNumber->setReadOnly(true);
        c.cueNumber->setMaximumWidth(80);
        grid->addWidget(c.cueNumber, 1, 1);
    } else {
        c.selector = new QComboBox(page);
        grid->addWidget(c.selector, 1, 1);
        // Players and buses count from 1 and box positions from 0, so the first item selects
        // number 1. A box without a selection reports -1, which becomes 0, the value for none.
        connect(c.selector, &QComboBox::currentIndexChanged, this, [this, t](int i) {
            if (t == LevelTab::Player)
                m_adjust.player = i + 1;
            else if (t == LevelTab::Bus)
                m_adjust.bus = i + 1;
            else
                m_adjust.multiBus = i + 1;
            analyse(t);
        });
        c.from = new QComboBox(page);
        c.to = new QComboBox(page);
        grid->addWidget(new QLabel(QStringLiteral("From:"), page), 1, 2);
        grid->addWidget(c.from, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("To:"), page), 1, 4);
        grid->addWidget(c.to, 1, 5);
        // One handler serves both boxes, and from records which end of the range it sets. The
        // index is stored as it is, because positions in the cue list also start at 0.
        for (QComboBox *box : { c.from, c.to }) {
            const bool from = box == c.from;
            connect(box, &QComboBox::currentIndexChanged, this, [this, t, from](int i) {
                LevelTabView &v = m_adjust.tab(t);
                (from ? v.fromPos : v.toPos) = i;
                // Only the Player tab analyses a new range at once; the others take it up
                // with their next analysis or process.
                if (t == LevelTab::Player)
                    analyse(t);
            });
        }
    }

    grid->addWidget(new QLabel(QStringLiteral("Change Level by (dB):"), page), 2, 0);
    c.amount = new QLineEdit(QStringLiteral("0"), page);
    c.amount->setMaximumWidth(80);
    grid->addWidget(c.amount, 2, 1);
    // The amount is stored before preview is called, so text entered while loading is still kept
    // even though preview returns early then.
    connect(c.amount, &QLineEdit::textChanged, this, [this, t](const QString &s) {
        m_adjust.tab(t).amountText = s;
        preview(t);
    });

    grid->addWidget(new QLabel(QString::fromLatin1(text.heading), page), 3, 0, 1, 6);
    c.force = new QRadioButton(QString::fromLatin1(text.force), page);
    c.restrict = new QRadioButton(QString::fromLatin1(text.restrict), page);
    c.restrict->setChecked(true);
    grid->addWidget(c.force, 4, 0, 1, 6);
    grid->addWidget(c.restrict, 5, 0, 1, 6);
    // Either click reads the state of the restrict button, not of the one clicked. Both share the
    // page as parent, which makes them exclusive, and their states are already updated when
    // clicked arrives.
    for (QRadioButton *r : { c.force, c.restrict })
        connect(r, &QRadioButton::clicked, this, [this, t, r = c.restrict] {
            m_adjust.tab(t).restrict = r->isChecked();
            preview(t);
        });

    c.maxUp = displayBox(page, QStringLiteral("maxUp"));
    c.maxDown = displayBox(page, QStringLiteral("maxDown"));
    grid->addWidget(new QLabel(QStringLiteral("Max Up:"), page), 6, 0);
    grid->addWidget(c.maxUp, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Max Down:"), page), 6, 2);
    grid->addWidget(c.maxDown, 6, 3);
    // The Multi tab has no count caption and so no box; showTab tests the pointer before using it.
    if (text.count) {
        c.count = displayBox(page, QStringLiteral("count"));
        grid->addWidget(new QLabel(QString::fromLatin1(text.count), page), 6, 4);
        grid->addWidget(c.count, 6, 5);
    }
    // The two tabs share the caption but keep separate flags, so switching fades off on one leaves
    // the other as it was.
    if (t == LevelTab::Player || t == LevelTab::Multi) {
        c.includeFades = new QCheckBox(QStringLiteral("Include Fades"), page);
        c.includeFades->setChecked(true);
        grid->addWidget(c.includeFades, 7, 0, 1, 2);
        connect(c.includeFades, &QCheckBox::clicked, this, [this, t](bool on) {
            (t == LevelTab::Player ? m_adjust.includeFades : m_adjust.multiIncludeFades) = on;
            analyse(t);
        });
    }
    if (t == LevelTab::Multi) {
        c.includeGroups = new QCheckBox(QStringLiteral("Include Groups"), page);
        c.includeGroups->setChecked(true);
        grid->addWidget(c.includeGroups, 7, 2, 1, 2);
        connect(c.includeGroups, &QCheckBox::clicked, this, [this](bool on) {
            m_adjust.multiIncludeGroups = on;
            analyse(LevelTab::Multi);
        });
    }

    c.list = new QTreeWidget(page);
    c.list->setRootIsDecorated(false);
    // Lets the tree take one row's height for all, which saves measuring each row of a long list.
    c.list->setUniformRowHeights(true);
    // Rows are drawn black (red past a bound), so the list keeps a light ground.
    c.list->setStyleSheet(QStringLiteral("QTreeWidget { background: white; color: black }"));
    c.list->setHeaderLabels({ QString::fromLatin1(text.firstColumn), QStringLiteral("Level"),
                              QStringLiteral("Target") });
    c.list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->addWidget(c.list, 8, 0, 1, 6);
    grid->setRowStretch(8, 1);

    c.process = new QPushButton(QStringLiteral("Process"), page);
    grid->addWidget(c.process, 9, 5);
    connect(c.process, &QPushButton::clicked, this, [this, t] { processTab(t); });
    return page;
}

// Gives the dialog a chance to repaint during the long load. It also delivers input and timers, so
// the caller must be ready to be entered again.
void LevelAdjustWindow::letEventsRun()
{
    QCoreApplication::processEvents();
}

bool LevelAdjustWindow::loadLevelAdjust()
{
    // Events run between the tabs: a second start meanwhile (or after) does nothing.
    if (m_loading || m_loaded)
        return false;
    m_loading = true;
    m_tabWidget->hide();
    m_analysing->show();
    // Override cursors stack, so this call needs the matching restore below. A return added
    // between the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    letEventsRun();
    // Has to come before the boxes are filled, as it builds their items, and before any analysis,
    // as it sets the ranges.
    m_adjust.prepare(m_selectedCue);
    for (LevelTab t : { LevelTab::Player, LevelTab::Bus, LevelTab::Multi }) {
        const TabControls &c = m_tabs[size_t(t)];
        // The index handlers write into the selections and ranges that prepare has just set, even
        // while m_loaded is false, so their signals are held back while the boxes fill.
        const QSignalBlocker b1(c.selector), b2(c.from), b3(c.to);
        c.selector->clear();
        c.selector->addItems(t == LevelTab::Player ? m_adjust.playerItems() : m_adjust.busItems());
        c.from->clear();
        c.from->addItems(m_adjust.cueItems());
        c.to->clear();
        c.to->addItems(m_adjust.cueItems());
        // Matches the toPos that prepare chose: with 5 items both are 4. The From box rests on its
        // first item, as fromPos does.
        c.to->setCurrentIndex(c.to->count() - 1);
    }
    for (LevelTab t : { LevelTab::Cue, LevelTab::Player, LevelTab::Bus, LevelTab::Multi }) {
        // Goes to m_adjust directly, because the dialog's own analyse does nothing until m_loaded
        // is set.
        m_adjust.analyse(t);
        showTab(t);
        letEventsRun();
    }
    QApplication::restoreOverrideCursor();
    m_analysing->hide();
    m_tabWidget->show();
    m_ignoreFadeOuts->show();
    m_close->show();
    // With the 0 selected, the first figure typed replaces it.
    m_tabs[0].amount->selectAll();
    m_tabs[0].amount->setFocus();
    // Set only after every tab is filled, since m_loaded is what lets the handlers analyse and
    // preview.
    m_loading = false;
    m_loaded = true;
    return true;
}

// Redraws the whole tab from its view and rebuilds the list, which drops any selection or scroll
// position in it. preview avoids this where it can.
void LevelAdjustWindow::showTab(LevelTab t)
{
    const LevelTabView &v = m_adjust.tab(t);
    const TabControls &c = m_tabs[size_t(t)];
    if (c.cueNumber)
        c.cueNumber->setText(m_adjust.cueNumberText());
    c.maxUp->setText(v.maxUpText);
    c.maxDown->setText(v.maxDownText);
    c.maxUp->setStyleSheet(v.upRed ? kRedStyle : kGreyStyle);
    c.maxDown->setStyleSheet(v.downRed ? kRedStyle : kGreyStyle);
    if (c.count)
        c.count->setText(v.countText);
    c.list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(v.rows.size()));
    for (const LevelRow &row : v.rows) {
        // The items are made without a parent and added in one call, which spares the tree an
        // update per row. The tree owns them from then on.
        auto *item = new QTreeWidgetItem({ row.text, row.levelText, row.targetText });
        item->setIcon(0, rowIcon(row.icon));
        if (row.red)
            for (int col = 0; col < 3; ++col)
                item->setForeground(col, Qt::red);
        items << item;
    }
    c.list->addTopLevelItems(items);
}

// If the range is invalid the view keeps its former rows, so the list on screen is left alone and
// still agrees with it.
void LevelAdjustWindow::analyse(LevelTab t)
{
    if (!m_loaded)
        return;
    if (m_adjust.analyse(t))
        showTab(t);
}

void LevelAdjustWindow::preview(LevelTab t)
{
    if (!m_loaded)
        return;
    m_adjust.preview(t);
    // A new amount or option changes only the limit colours and the Target column.
    const LevelTabView &v = m_adjust.tab(t);
    const TabControls &c = m_tabs[size_t(t)];
    // Rows are matched to items by position, which works only while both counts agree. Otherwise
    // the list is built anew.
    if (c.list->topLevelItemCount() != int(v.rows.size())) {
        showTab(t);
        return;
    }
    c.maxUp->setStyleSheet(v.upRed ? kRedStyle : kGreyStyle);
    c.maxDown->setStyleSheet(v.downRed ? kRedStyle : kGreyStyle);
    for (int i = 0; i < int(v.rows.size()); ++i) {
        QTreeWidgetItem *item = c.list->topLevelItem(i);
        const LevelRow &row = v.rows[size_t(i)];
        item->setText(2, row.targetText);
        // The colour is touched only if the row is red now or was before. A level of -3.0 raised
        // by 5 without restriction turns red; changing the amount to 2 has to set it back to
        // black.
        if (row.red || item->foreground(0).color() == Qt::red)
            for (int col = 0; col < 3; ++col)
                item->setForeground(col, row.red ? Qt::red : Qt::black);
    }
}

// When the operator answers No or the range is invalid, the dialog stays open with its settings as
// they were.
void LevelAdjustWindow::processTab(LevelTab t)
{
    if (m_adjust.process(t))
        accept();
}

} // namespace kvx
