/*
 * Shows the acts and their cues as a tree and lets the operator move whole acts. The buttons
 * change the ActArrangement, and the tree is then rebuilt from it, so the tree itself holds no
 * order of its own. Cue numbers and links stay as they are until OK is confirmed. A successful OK
 * calls the arranged callback, and closing emits closed().
 */
#include "cueedit/ui/act_arrange_window.h"

#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvx {

namespace {

// Two separate roles let selectedAct() tell an act from a cue or the root, which carry no act
// position.
constexpr int kActRole = Qt::UserRole + 1; // act position on act items
constexpr int kCueRole = Qt::UserRole + 2; // cue index on cue items

} // namespace

// The window and its arrangement refer to the same cue vector, which must outlive both.
ActArrangeWindow::ActArrangeWindow(std::vector<CueRecord> &cues, const QString &showName,
                                   QWidget *parent)
    : QWidget(parent)
    , m_cues(cues)
    , m_arrangement(cues)
    , m_showName(showName)
{
    setObjectName(QStringLiteral("actArrange"));
    setWindowTitle(QStringLiteral("Cue Management"));
    auto *outer = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Act Arrangement"));
    outer->addWidget(tabs);
    auto *inner = new QHBoxLayout(page);
    m_tree = new QTreeWidget(page);
    m_tree->setHeaderHidden(true);
    inner->addWidget(m_tree, 1);
    auto *side = new QVBoxLayout;
    inner->addLayout(side);
    const auto button = [this, side](const char *text, const char *tip) {
        auto *b = new QPushButton(QLatin1String(text), this);
        b->setToolTip(QLatin1String(tip));
        side->addWidget(b);
        return b;
    };
    connect(button("Move Up (+)", "Move Selected Act up the list"), &QPushButton::clicked, this,
            &ActArrangeWindow::moveUp);
    connect(button("Move Down (-)", "Move Selected Act down the list"), &QPushButton::clicked, this,
            &ActArrangeWindow::moveDown);
    // Collapse and expand are picture buttons: a glyph and a tooltip, no text.
    QPushButton *collapse = button("", "Collapse all Acts to Hide Cues");
    collapse->setObjectName(QStringLiteral("collapseList"));
    collapse->setIcon(style()->standardIcon(QStyle::SP_TitleBarShadeButton));
    connect(collapse, &QPushButton::clicked, this, [this] { setCuesShown(false); });
    QPushButton *expand = button("", "Expand All Acts to Show Cues");
    expand->setObjectName(QStringLiteral("expandList"));
    expand->setIcon(style()->standardIcon(QStyle::SP_TitleBarUnshadeButton));
    connect(expand, &QPushButton::clicked, this, [this] { setCuesShown(true); });
    side->addStretch(1);
    auto *row = new QHBoxLayout;
    outer->addLayout(row);
    row->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    row->addWidget(ok);
    row->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &ActArrangeWindow::okClick);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // The acts must be collected before the tree can list them. This step also writes "<default>"
    // into cues without an act, so that happens on opening, before OK.
    m_arrangement.build();
    buildTree(-1);
}

// Rebuilds the whole tree and makes the act at position selectAct current; -1 selects none.
// clear() deletes the items, so no item pointer may be kept across a call.
void ActArrangeWindow::buildTree(int selectAct)
{
    m_tree->clear();
    if (m_arrangement.acts().isEmpty())
        return;
    auto *root = new QTreeWidgetItem(m_tree, { m_showName });
    for (int a = 0; a < m_arrangement.acts().size(); ++a) {
        auto *act = new QTreeWidgetItem(root, { m_arrangement.acts()[a] });
        act->setData(0, kActRole, a);
        QFont f = act->font(0);
        f.setBold(true);
        act->setFont(0, f);
        for (int cue : m_arrangement.cuesOf(a)) {
            const CueRecord &c = m_cues[size_t(cue)];
            auto *item
                = new QTreeWidgetItem(act, { c.cueNumber + QStringLiteral("  ") + c.description });
            item->setData(0, kCueRole, cue);
        }
        // The new items start collapsed, so the shared flag is applied again on each rebuild. Acts
        // opened by hand do not keep their state.
        act->setExpanded(m_cuesShown);
        if (a == selectAct)
            m_tree->setCurrentItem(act);
    }
    root->setExpanded(true);
}

// Gives -1 when nothing, the root or a cue is current. The validity check matters because a
// missing value would convert to 0 and pass for the first act.
int ActArrangeWindow::selectedAct() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || !item->data(0, kActRole).isValid())
        return -1;
    return item->data(0, kActRole).toInt();
}

// Takes the act's new position, or a negative value when nothing moved, in which case the tree is
// left alone. Focus goes back to the tree in both cases, as a click may have put it on a button.
void ActArrangeWindow::move(int to)
{
    if (to >= 0)
        buildTree(to);
    m_tree->setFocus();
}

void ActArrangeWindow::moveUp()
{
    const int act = selectedAct();
    move(act < 0 ? -1 : m_arrangement.moveUp(act));
}

void ActArrangeWindow::moveDown()
{
    const int act = selectedAct();
    move(act < 0 ? -1 : m_arrangement.moveDown(act));
}

void ActArrangeWindow::setCuesShown(bool shown)
{
    if (m_cuesShown == shown)
        return;
    m_cuesShown = shown;
    // The selection is read before buildTree() clears the items. If a cue was current, the rebuilt
    // tree has no selected act.
    buildTree(selectedAct());
}

void ActArrangeWindow::okClick()
{
    // The question appears only after at least one successful move, even if later moves restored
    // the old order. Answering anything but Yes skips apply() and still closes the window.
    if (m_arrangement.orderChanged()
        && showMessage(PromptIcon::Question, QStringLiteral("Apply Changes"),
                       QStringLiteral("Be aware this action will reset all Cue Numbers! Are you "
                                      "sure you want to continue?"),
                       PromptButtons::YesNo)
            == PromptAnswer::Yes) {
        if (m_arrangement.apply() == ActArrangement::Result::TooMany) {
            showMessage(PromptIcon::Critical, QStringLiteral("Apply Changes"),
                        QStringLiteral("Final cue values will exceed cue range 1.00 - 900.00. "
                                       "The show has more than %1 cues.")
                            .arg(ActArrangement::kMaxCues));
            // The window stays open with the operator's order intact; apply() refused before it
            // wrote anything.
            return;
        }
        if (arranged)
            arranged();
    }
    close();
}

// OK, Cancel and the close box all pass through here, so closed() tells the owner about each of
// them.
void ActArrangeWindow::closeEvent(QCloseEvent *e)
{
    emit closed();
    QWidget::closeEvent(e);
}

} // namespace kvx
