#pragma once
// The timeline's explorer pane without its widgets: a folder tree whose nodes list their
// sub-folders only when first expanded (a placeholder child until then), and the audio
// files of the selected folder, sorted by name. The folder last selected is kept for the
// next opening. UI thread only.
#include <QString>

#include <functional>
#include <vector>

namespace kvx {

class ExplorerFileSystem;

struct ExplorerNode
{
    QString key; // "n:path"; a placeholder's is "TODO:n"
    QString text;
    QString path;
    int parent = -1; // -1 top level
    int icon = 0;
    std::vector<int> children;
};

struct ExplorerFile
{
    QString text; // the file's name
    QString tag; // its full path
    bool wav = false; // the blue wave icon; other types the orange one
};

class ExplorerModel
{
public:
    static constexpr int kExtensionCount = 13;

    explicit ExplorerModel(const ExplorerFileSystem &fs);

    // The icon of a drive or folder (its index in the icon list).
    std::function<int(const QString &path)> iconIndex;

    // The extension of search pass n (1..13); empty for another number.
    static QString audioFileExtension(int n);

    // Builds the top level: the drives, each with its placeholder.
    void initWinExplorer();
    const std::vector<int> &roots() const { return m_roots; }
    const ExplorerNode &node(int index) const { return m_nodes[size_t(index)]; }
    bool isPlaceholder(int index) const;
    // Lists the node's sub-folders the first time; later calls change nothing.
    void expand(int index);
    // Lists the folder's audio files.
    void select(int index);
    int selectedNode() const { return m_selected; }
    // Opens the tree down to a folder and selects it; false when it is not reached.
    bool openPath(const QString &path);

    void listAudioFiles(const QString &folder);
    const std::vector<ExplorerFile> &files() const { return m_files; }

    // The folder selected last, kept across openings of the window.
    static QString &lastFolder();

private:
    int addFolder(int parent, const QString &name, const QString &path);

    const ExplorerFileSystem &m_fs;
    std::vector<ExplorerNode> m_nodes;
    std::vector<int> m_roots;
    std::vector<ExplorerFile> m_files;
    int m_nodeCount = 0;
    int m_selected = -1;
};

} // namespace kvx
