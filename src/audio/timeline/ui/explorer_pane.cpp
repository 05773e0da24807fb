/*
 * Mirrors the explorer model in two widgets: tree items carry node numbers, and list items carry
 * file paths. Expanding or selecting a tree item goes to the model first, and the widgets are then
 * refilled from its answer. Filling the tree sets off the same signals as the operator does, so
 * m_filling silences the handlers meanwhile. A file leaves the pane through the list's own drag,
 * which reports its start and end through the two callbacks.
 */
#include "audio/timeline/ui/explorer_pane.h"

#include "audio/timeline/explorer_model.h"
#include "audio/timeline/ui/system_icon_list.h"
#include "platform/call_hook.h"

#include <QApplication>
#include <QDrag>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace kvx {

namespace {

constexpr int kNodeRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;

// Draws strokes at x 1, 4, 7, 10 and 13, whose half heights alternate between 1 and 4 (x % 6).
QIcon waveIcon(QColor colour)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(colour, 2));
    for (int x = 1; x < 15; x += 3)
        g.drawLine(x, 8 - (x % 6), x, 8 + (x % 6));
    return QIcon(p);
}

} // namespace

// The file list: a drag of one of its files carries the file's path.
class ExplorerPane::FileList : public QListWidget
{
public:
    explicit FileList(ExplorerPane &pane)
        : QListWidget(&pane)
        , m_pane(pane)
    {
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    }

protected:
    void startDrag(Qt::DropActions) override
    {
        const QListWidgetItem *item = currentItem();
        if (!item)
            return;
        const QString path = item->data(kPathRole).toString();
        auto *mime = new QMimeData;
        mime->setUrls({ QUrl::fromLocalFile(path) });
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->setPixmap(item->icon().pixmap(16, 16));
        // Must come before exec, which returns only when the drag is over: the drop itself happens
        // inside that call, and the receiver has to know the path by then.
        callHook(m_pane.dragStarted, path);
        drag->exec(Qt::CopyAction);
        // Dropped, refused or cancelled: the pane's drag is over.
        callHook(m_pane.dragEnded);
    }

private:
    ExplorerPane &m_pane;
};

ExplorerPane::ExplorerPane(const ExplorerFileSystem &fs, QWidget *parent)
    : QWidget(parent)
    , m_icons(std::make_unique<SystemIconList>())
    , m_model(std::make_unique<ExplorerModel>(fs))
{
    setObjectName(QStringLiteral("fileExplorerContainer"));
    setFixedWidth(kWidth);
    // The model keeps a bare pointer to the icon list. m_icons is declared before m_model and so
    // is destroyed after it; keep that order.
    m_model->iconIndex = [icons = m_icons.get()](const QString &path) {
        return icons->itemIndex(path, true);
    };
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvwDirs"));
    m_tree->setHeaderHidden(true);
    m_list = new FileList(*this);
    m_list->setObjectName(QStringLiteral("lvDirFiles"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tree, 1);
    column->addWidget(m_list, 1);
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *i) { expanded(i); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *i) { selected(i); });
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *i) { m_list->setToolTip(i->text()); });
}

// Defined here because the unique_ptr members need the complete types of the model and the icon
// list to delete them.
ExplorerPane::~ExplorerPane() = default;

// Adds the node with its whole known subtree. The node number stored on the item is the only link
// back to the model.
QTreeWidgetItem *ExplorerPane::addItem(QTreeWidgetItem *parent, int node)
{
    const ExplorerNode &n = m_model->node(node);
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, n.text);
    item->setData(0, kNodeRole, node);
    if (!m_model->isPlaceholder(node))
        item->setIcon(0, m_icons->icon(n.icon));
    for (const int c : n.children)
        addItem(item, c);
    return item;
}

// The light branch sets every role that the dark one sets, so switching back leaves no dark colour
// behind. A role added to one branch belongs in the other too.
void ExplorerPane::applyTheme(bool dark)
{
    const QColor back(48, 48, 48), fore(224, 224, 224);
    QPalette tree = m_tree->palette();
    QPalette list = m_list->palette();
    if (dark) {
        tree.setColor(QPalette::Text, fore);
        tree.setColor(QPalette::HighlightedText, back);
        tree.setColor(QPalette::Base, back);
        tree.setColor(QPalette::Highlight, Qt::white);
        list.setColor(QPalette::Text, fore);
        list.setColor(QPalette::Base, back);
    } else {
        const QPalette system = QApplication::palette();
        tree.setColor(QPalette::Text, Qt::black);
        tree.setColor(QPalette::HighlightedText, Qt::white);
        tree.setColor(QPalette::Base, system.color(QPalette::Window));
        tree.setColor(QPalette::Highlight, system.color(QPalette::Highlight));
        list.setColor(QPalette::Text, Qt::black);
        list.setColor(QPalette::Base, Qt::white);
    }
    m_tree->setPalette(tree);
    m_list->setPalette(list);
}

void ExplorerPane::initWinExplorer()
{
    // Clearing and filling can change the current item, which would otherwise call selected() on a
    // half-built tree.
    m_filling = true;
    m_tree->clear();
    m_list->clear();
    m_model->initWinExplorer();
    for (const int r : m_model->roots())
        addItem(nullptr, r);
    m_filling = false;
    const QString last = ExplorerModel::lastFolder();
    if (!last.isEmpty() && m_model->openPath(last)) {
        // Show the tree as the model opened it.
        m_filling = true;
        // openPath may have listed folders that the items made above do not show, so the tree is
        // built again from the roots.
        m_tree->clear();
        for (const int r : m_model->roots())
            addItem(nullptr, r);
        if (QTreeWidgetItem *item = itemOf(m_model->selectedNode())) {
            // Opens the ancestors only; the selected folder itself stays as it is.
            for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
                p->setExpanded(true);
            m_tree->setCurrentItem(item);
        }
        m_filling = false;
        // selected() was silenced while the current item was set, so the list has to be filled
        // here.
        fillList();
    }
}

// Walks the whole tree, so its cost grows with the number of items. Null if no item carries the
// node.
QTreeWidgetItem *ExplorerPane::itemOf(int node) const
{
    QTreeWidgetItemIterator it(m_tree);
    for (; *it; ++it)
        if ((*it)->data(0, kNodeRole).toInt() == node)
            return *it;
    return nullptr;
}

void ExplorerPane::expanded(QTreeWidgetItem *item)
{
    if (m_filling)
        return;
    const int node = item->data(0, kNodeRole).toInt();
    const size_t before = m_model->node(node).children.size();
    // A placeholder as first child marks a folder not listed yet. Other folders return early, so
    // opening them again costs no new listing.
    const bool placeholder = before > 0 && m_model->isPlaceholder(m_model->node(node).children[0]);
    if (!placeholder)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_model->expand(node);
    m_filling = true;
    // Takes out the placeholder item before the real children, read anew from the model, are
    // added.
    qDeleteAll(item->takeChildren());
    for (const int c : m_model->node(node).children)
        addItem(item, c);
    m_filling = false;
    QApplication::restoreOverrideCursor();
}

void ExplorerPane::selected(QTreeWidgetItem *item)
{
    // The current item is null when the tree has none, as after a clear.
    if (m_filling || !item)
        return;
    m_model->select(item->data(0, kNodeRole).toInt());
    fillList();
}

void ExplorerPane::fillList()
{
    // Made on the first call and then shared by all fills, since a pixmap needs the running
    // application.
    static const QIcon kBlue = waveIcon(QColor(0, 64, 255));
    static const QIcon kOrange = waveIcon(QColor(255, 128, 0));
    m_list->clear();
    // The tooltip holds the name of the file clicked last, which may not be in the new list.
    m_list->setToolTip(QString());
    for (const ExplorerFile &f : m_model->files()) {
        auto *i = new QListWidgetItem(f.wav ? kBlue : kOrange, f.text, m_list);
        i->setData(kPathRole, f.tag);
    }
}

} // namespace kvx
