#pragma once
// The timeline's file explorer: a folder tree over the explorer model (folders listed when
// first expanded) and the audio files of the selected folder, which the operator drags
// onto tracks. UI thread only.
#include <QWidget>

#include <functional>
#include <memory>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvx {

class ExplorerFileSystem;
class ExplorerModel;
class SystemIconList;

class ExplorerPane : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 180;

    // `fs` must outlive the pane.
    explicit ExplorerPane(const ExplorerFileSystem &fs, QWidget *parent = nullptr);
    ~ExplorerPane() override;

    // A file of the list is dragged out, and the drag ended (dropped or not).
    std::function<void(const QString &path)> dragStarted;
    std::function<void()> dragEnded;

    // Builds the drives and opens the folder selected last.
    void initWinExplorer();
    // The folder tree's and the file list's colours of the dark or the light theme.
    void applyTheme(bool dark);
    ExplorerModel &model() const { return *m_model; }
    QTreeWidget *tree() const { return m_tree; }
    QListWidget *list() const { return m_list; }
    QTreeWidgetItem *itemOf(int node) const;
    // The list's files as a drag carries them.
    static QString dragPathOf(const QString &tag) { return tag; }

private:
    class FileList;
    QTreeWidgetItem *addItem(QTreeWidgetItem *parent, int node);
    void expanded(QTreeWidgetItem *item);
    void selected(QTreeWidgetItem *item);
    void fillList();

    std::unique_ptr<SystemIconList> m_icons;
    std::unique_ptr<ExplorerModel> m_model;
    QTreeWidget *m_tree = nullptr;
    QListWidget *m_list = nullptr;
    bool m_filling = false;
};

} // namespace kvx
