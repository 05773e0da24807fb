/*
 * Keeps the folder tree in one flat vector whose nodes refer to each other by index, and fills it
 * a level at a time. initWinExplorer puts in the drives, expand swaps a node's placeholder for its
 * real sub-folders, and select remembers the folder and lists its audio files. openPath drives the
 * other two, expanding downwards until it can select the wanted folder. The vector only grows
 * between two calls of initWinExplorer, so an index stays good that long, while a reference to a
 * node does not survive addFolder.
 */
#include "audio/timeline/explorer_model.h"

#include "audio/timeline/explorer_file_system.h"

#include <algorithm>
#include <array>

namespace kvx {

namespace {

// Cuts at the first colon only, so a path with colons of its own comes back whole: "3:/media/a:b"
// gives "/media/a:b".
QString folderPathOf(const QString &key)
{
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : key.mid(colon + 1);
}

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

ExplorerModel::ExplorerModel(const ExplorerFileSystem &fs)
    : m_fs(fs)
{
}

QString &ExplorerModel::lastFolder()
{
    static QString folder;
    return folder;
}

QString ExplorerModel::audioFileExtension(int n)
{
    static const std::array<const char *, kExtensionCount> kExtensions {
        "wav", "acm", "aiff", "aif", "aifc", "ape", "cda", "mp3", "aac", "m4a", "ogg", "wma", "flac"
    };
    // Passes count from 1 and the table from 0: pass 1 is "wav", pass 13 "flac".
    return n >= 1 && n <= kExtensionCount ? QLatin1String(kExtensions[size_t(n - 1)]) : QString();
}

int ExplorerModel::addFolder(int parent, const QString &name, const QString &path)
{
    ExplorerNode folder;
    folder.key = QString::number(++m_nodeCount) + QLatin1Char(':') + path;
    folder.text = name;
    folder.path = path;
    folder.parent = parent;
    folder.icon = iconIndex ? iconIndex(path) : 0;
    const int index = int(m_nodes.size());
    m_nodes.push_back(folder);
    ExplorerNode placeholder;
    placeholder.key = QStringLiteral("TODO:") + QString::number(++m_nodeCount);
    placeholder.text = QStringLiteral("Unexpanded");
    placeholder.parent = index;
    // The size before the push is the index the placeholder is about to get.
    m_nodes[size_t(index)].children.push_back(int(m_nodes.size()));
    m_nodes.push_back(placeholder);
    if (parent < 0)
        m_roots.push_back(index);
    else
        m_nodes[size_t(parent)].children.push_back(index);
    return index;
}

void ExplorerModel::initWinExplorer()
{
    // The number counter runs on, so keys are not reused after a rebuild, but indexes start at 0
    // again and those held from before are void.
    m_nodes.clear();
    m_roots.clear();
    m_files.clear();
    m_selected = -1;
    for (const ExplorerItem &d : m_fs.drives())
        addFolder(-1, d.name, d.path);
}

bool ExplorerModel::isPlaceholder(int index) const
{
    return m_nodes[size_t(index)].key.startsWith(QLatin1String("TODO:"));
}

void ExplorerModel::expand(int index)
{
    if (index < 0 || size_t(index) >= m_nodes.size())
        return;
    ExplorerNode &n = m_nodes[size_t(index)];
    // No children means either a folder already found to be empty or a placeholder itself; a real
    // first child means the folder was listed before.
    if (n.children.empty() || !isPlaceholder(n.children.front()))
        return;
    // The placeholder stays in the store, unreachable: node indexes never move.
    n.children.erase(n.children.begin());
    // Copied out before the loop, because addFolder grows the vector and may leave `n` dangling.
    const QString path = folderPathOf(n.key);
    for (const ExplorerItem &f : m_fs.subFolders(path))
        addFolder(index, f.name, f.path);
}

void ExplorerModel::select(int index)
{
    if (index < 0 || size_t(index) >= m_nodes.size() || isPlaceholder(index))
        return;
    m_selected = index;
    const QString path = folderPathOf(m_nodes[size_t(index)].key);
    lastFolder() = path;
    listAudioFiles(path);
}

bool ExplorerModel::openPath(const QString &path)
{
    // Down from the drive whose path is the longest start of `path`.
    const std::vector<int> *level = &m_roots;
    for (;;) {
        int best = -1;
        for (const int i : *level) {
            const QString p = m_nodes[size_t(i)].path;
            // The slash keeps "/mnt/a" from passing as a parent of "/mnt/ab".
            if (isPlaceholder(i) || !(path == p || path.startsWith(withSlash(p))))
                continue;
            // With the drives "/" and "/media/usb", the path "/media/usb/x" starts from the
            // second.
            if (best < 0 || p.size() > m_nodes[size_t(best)].path.size())
                best = i;
        }
        if (best < 0)
            return false;
        if (m_nodes[size_t(best)].path == path) {
            select(best);
            return true;
        }
        expand(best);
        // Taken after expand, which may move the nodes; the next expand comes only when this level
        // has been searched.
        level = &m_nodes[size_t(best)].children;
    }
}

void ExplorerModel::listAudioFiles(const QString &folder)
{
    m_files.clear();
    const QString dir = withSlash(folder);
    const QStringList names = m_fs.ordinaryFiles(folder);
    if (names.isEmpty())
        return;
    for (int n = 1; n <= kExtensionCount; ++n) {
        const QString suffix = QLatin1Char('.') + audioFileExtension(n);
        // The dot belongs to the suffix, so "x.aiff" matches the "aiff" pass but not "aif", and no
        // file is listed twice. A file named just ".wav" is left out by the length test.
        for (const QString &name : names)
            if (name.endsWith(suffix, Qt::CaseInsensitive) && name.size() > suffix.size())
                m_files.push_back({ name, dir + name, n == 1 });
    }
    // Names that differ only in case compare equal and keep the order in which they were read.
    std::stable_sort(m_files.begin(), m_files.end(),
                     [](const ExplorerFile &a, const ExplorerFile &b) {
                         return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
                     });
}

} // namespace kvx
