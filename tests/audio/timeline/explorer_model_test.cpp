// The timeline's explorer pane on the model: the audio files of a real folder sorted by
// name, and a folder tree over a fake file system that lists a folder once, when first
// expanded, and opens down to the folder selected last.
#include "audio/timeline/explorer_file_system.h"
#include "audio/timeline/explorer_model.h"
#include "audio/timeline/local_file_system.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

using namespace kvx;

namespace {

// Stands in for the disk: a path missing from the map lists as a folder without subfolders, so a
// test fills in just the folders it opens.
struct FakeFileSystem : ExplorerFileSystem
{
    std::map<QString, std::vector<ExplorerItem>> folders;
    // Mutable because subFolders() is const. It counts calls rather than folders found, so listing
    // an unknown path adds one too.
    mutable int listings = 0;

    std::vector<ExplorerItem> drives() const override
    {
        return { { QStringLiteral("/"), QStringLiteral("/") },
                 { QStringLiteral("USB"), QStringLiteral("/media/usb") } };
    }
    std::vector<ExplorerItem> subFolders(const QString &path) const override
    {
        ++listings;
        const auto it = folders.find(path);
        return it == folders.end() ? std::vector<ExplorerItem> {} : it->second;
    }
    QStringList ordinaryFiles(const QString &) const override { return {}; }
};

} // namespace

TEST(ExplorerModel, ListsTheAudioFilesOfAFolderByName)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *what;
        QStringList files;
        QStringList listed;
        std::vector<bool> wav;
    };
    // The order ignores case: by plain character codes "C2.WAV" would stand before "a.flac". The
    // text file and the dot file drop out, and the wav flag holds for ".WAV" as well.
    const Case cases[] = {
        { "mixed types and cases",
          { "a.flac", "b.mp3", "c.wav", "C2.WAV", "notes.txt", ".h.wav" },
          { "a.flac", "b.mp3", "c.wav", "C2.WAV" },
          { false, false, true, true } },
        { "only hidden files", { ".x.wav" }, {}, {} },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own numbered folder, so files made for an earlier case can't turn up
        // in a later listing.
        const QString folder = dir.filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString &f : c.files) {
            QFile file(folder + QLatin1Char('/') + f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        LocalFileSystem fs;
        ExplorerModel model(fs);
        model.listAudioFiles(folder);
        QStringList listed;
        std::vector<bool> wav;
        for (const ExplorerFile &f : model.files()) {
            listed << f.text;
            wav.push_back(f.wav);
            // The tag carries the full path, the text just the name.
            EXPECT_EQ(f.tag, folder + QLatin1Char('/') + f.text);
        }
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(wav, c.wav);
    }
    // These two calls pin the end of the extension list: 13 still names one, 14 gives an empty
    // string.
    EXPECT_EQ(ExplorerModel::audioFileExtension(13), QStringLiteral("flac"));
    EXPECT_EQ(ExplorerModel::audioFileExtension(14), QString());
    // The root is always a drive; pseudo file systems never are.
    LocalFileSystem fs;
    const auto drives = fs.drives();
    // Has to be an ASSERT, since front() on an empty vector is undefined.
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().path, QStringLiteral("/"));
    for (const ExplorerItem &d : drives)
        EXPECT_FALSE(d.path.startsWith(QLatin1String("/proc"))
                     || d.path.startsWith(QLatin1String("/sys")));
}

TEST(ExplorerModel, FoldersAreListedOnceWhenFirstExpanded)
{
    FakeFileSystem fs;
    fs.folders[QStringLiteral("/media/usb")]
        = { { "a", "/media/usb/a" }, { "b", "/media/usb/b" }, { "c", "/media/usb/c" } };
    ExplorerModel model(fs);
    model.initWinExplorer();
    ASSERT_EQ(model.roots().size(), 2u);
    // Building the tree lists no folder. The USB root gets a single placeholder child instead,
    // which marks it as not yet listed.
    EXPECT_EQ(fs.listings, 0);
    const int usb = model.roots()[1];
    EXPECT_EQ(model.node(usb).key, QStringLiteral("3:/media/usb"));
    ASSERT_EQ(model.node(usb).children.size(), 1u);
    EXPECT_TRUE(model.isPlaceholder(model.node(usb).children[0]));

    model.expand(usb);
    ASSERT_EQ(model.node(usb).children.size(), 3u);
    const int a = model.node(usb).children[0];
    EXPECT_EQ(model.node(a).text, QStringLiteral("a"));
    EXPECT_EQ(model.node(a).children.size(), 1u); // its own placeholder
    // The children are real by now, so a second expand must keep them and leave the count at 1.
    model.expand(usb);
    EXPECT_EQ(fs.listings, 1);
    // The fake knows no folder "/media/usb/a", so the listing is empty and the placeholder goes
    // without a replacement.
    model.expand(a);
    EXPECT_TRUE(model.node(a).children.empty());

    // The path selected here is read back through a static function, so it outlives this model and
    // the second one below can open it.
    model.select(model.node(usb).children[1]);
    EXPECT_EQ(ExplorerModel::lastFolder(), QStringLiteral("/media/usb/b"));
    // The next opening goes down to the folder selected last.
    ExplorerModel again(fs);
    again.initWinExplorer();
    ASSERT_TRUE(again.openPath(ExplorerModel::lastFolder()));
    EXPECT_EQ(again.node(again.selectedNode()).path, QStringLiteral("/media/usb/b"));
    // The map has no entry for "/", so nothing leads from a root down to this path.
    EXPECT_FALSE(again.openPath(QStringLiteral("/media/cd")));
}
