/*
 * Checks path splitting, free-name numbering, edit copies, folder creation and the folder prompt
 * of kvx::FileOperations. The splitting cases are plain string work on a table, while the disk
 * cases run in a fixture with its own temporary folder, where earlier steps of a test leave files
 * that later steps count on. The prompt case puts a recording prompter in place of a real dialog.
 */
#include "show/file_operations.h"

#include "platform/ui/prompter.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace fo = kvx::FileOperations;

TEST(FileOperations, SplittingGivesTheWholeArgumentForAnEmptyPart)
{
    // One row holds a path and then the result wanted from fileNameOf, folderOf, extensionOf,
    // stripExtension and baseNameOf, in that order.
    struct Case
    {
        const char *path, *fileName, *folder, *extension, *stripped, *baseName;
    };
    const Case cases[] = {
        { R"(C:\A\b.wav)", "b.wav", R"(C:\A\)", "wav", R"(C:\A\b)", "b" },
        { "/home/x/b.wav", "b.wav", "/home/x/", "wav", "/home/x/b", "b" },
        { R"(C:\A/mixed\b.wav)", "b.wav", R"(C:\A/mixed\)", "wav", R"(C:\A/mixed\b)", "b" },
        { "b.wav", "b.wav", "b.wav", "wav", "b", "b" },
        { R"(C:\A\)", R"(C:\A\)", R"(C:\A\)", R"(C:\A\)", R"(C:\A\)", R"(C:\A\)" },
        { "", "", "", "", "", "" },
        { R"(C:\A\b)", "b", R"(C:\A\)", R"(C:\A\b)", R"(C:\A\b)", "b" },
        // The point in a folder name counts.
        { R"(C:\A.B\c)", "c", R"(C:\A.B\)", R"(B\c)", R"(C:\A)", "A" },
        { R"(C:\A\b.tar.gz)", "b.tar.gz", R"(C:\A\)", "gz", R"(C:\A\b.tar)", "b.tar" },
        { ".wav", ".wav", ".wav", "wav", ".wav", ".wav" },
        { "name.", "name.", "name.", "name.", "name", "name" },
        { R"(C:\A\Intro.wav)", "Intro.wav", R"(C:\A\)", "wav", R"(C:\A\Intro)", "Intro" },
    };
    // The base name follows from the stripped path. For C:\A.B\c the last point lies in the
    // folder, so the extension is B\c, stripping leaves C:\A, and the name part of that is A.
    for (const Case &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fo::fileNameOf(path), QString::fromUtf8(c.fileName));
        EXPECT_EQ(fo::folderOf(path), QString::fromUtf8(c.folder));
        EXPECT_EQ(fo::extensionOf(path), QString::fromUtf8(c.extension));
        EXPECT_EQ(fo::stripExtension(path), QString::fromUtf8(c.stripped));
        EXPECT_EQ(fo::baseNameOf(path), QString::fromUtf8(c.baseName));
    }
}

class FileOperationsOnDisk : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }
    // Creates or truncates a file; the QFile destructor closes it, so the content can be read when
    // touch returns. A failed ASSERT_TRUE leaves this helper alone, and the calling test goes on.
    void touch(const QString &name, const QByteArray &content = "x")
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

TEST_F(FileOperationsOnDisk, UniqueFileNameNumbersWithoutABlank)
{
    // A free name is returned as it is, even when numbered variants exist.
    touch("Intro(1).wav");
    EXPECT_EQ(fo::uniqueFileName(path("Intro.wav")), path("Intro.wav"));

    touch("Intro.wav");
    // With the plain name, (1) and (2) taken, the first free number is 3.
    touch("Intro(2).wav");
    EXPECT_EQ(fo::uniqueFileName(path("Intro.wav")), path("Intro(3).wav"));

    // A folder takes a name too: a copy to it could only fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Take.wav"));
    EXPECT_EQ(fo::uniqueFileName(path("Take.wav")), path("Take(1).wav"));

    // Shows made on Windows: the folder comes back with "/".
    const QString windowsStyle
        = QDir::toNativeSeparators(dir.path()).replace('/', '\\') + "\\Intro.wav";
    EXPECT_EQ(fo::uniqueFileName(windowsStyle), path("Intro(3).wav"));

    // Without an extension the number goes at the very end of the name.
    touch("NoExtension");
    EXPECT_EQ(fo::uniqueFileName(path("NoExtension")), path("NoExtension(1)"));
}

TEST_F(FileOperationsOnDisk, MakeEditCopy)
{
    touch("Intro.wav", "audio");
    const QString first = fo::makeEditCopy(path("Intro.wav"));
    EXPECT_EQ(first, path("Intro - Edit.wav"));
    EXPECT_EQ(kvx::test::readFile(first), QByteArray("audio"));
    // The first copy now holds the plain edit name, so the second one is numbered, before the
    // extension.
    EXPECT_EQ(fo::makeEditCopy(path("Intro.wav")), path("Intro - Edit(1).wav"));

    // Already a working copy: itself, nothing copied.
    const int before = int(QDir(dir.path()).entryList(QDir::Files).size());
    EXPECT_EQ(fo::makeEditCopy(first), first);
    EXPECT_EQ(int(QDir(dir.path()).entryList(QDir::Files).size()), before);

    // The test is case-sensitive.
    touch("Intro - edit.wav");
    EXPECT_EQ(fo::makeEditCopy(path("Intro - edit.wav")), path("Intro - edit - Edit.wav"));

    // A missing source gives an empty result and leaves no target file behind.
    EXPECT_EQ(fo::makeEditCopy(path("missing.wav")), QString());
    EXPECT_FALSE(QFile::exists(path("missing - Edit.wav")));
}

TEST_F(FileOperationsOnDisk, FolderCreationAndTests)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("Media"));
    const QString audio = dir.path() + "/Media/Show1/Audio";
    EXPECT_FALSE(fo::folderExists(dir.path() + "/Media/Show1"));
    // Show1 and Audio are both missing here, so one call has to create two levels.
    EXPECT_TRUE(fo::createFolderPath(audio));
    EXPECT_TRUE(fo::folderExists(audio));
    EXPECT_TRUE(fo::createFolderPath(audio + "/")); // already there; trailing separator
    EXPECT_TRUE(fo::createFolderPath(QString(audio).replace('/', '\\') + "\\Deeper"));
    EXPECT_TRUE(fo::folderExists(audio + "/Deeper"));

    touch("file");
    EXPECT_FALSE(fo::folderExists(path("file")));
    EXPECT_FALSE(fo::createFolderPath(path("file") + "/sub"));
    EXPECT_FALSE(fo::folderExists(path("nothing")));
    EXPECT_FALSE(fo::folderExists(QString()));

    // Only whether the result is zero matters in these checks; an empty subfolder or a hidden file
    // is enough to make it true.
    EXPECT_FALSE(fo::folderItemCount(audio + "/Deeper")); // empty
    EXPECT_TRUE(fo::folderItemCount(audio)); // only an empty subfolder
    EXPECT_FALSE(fo::folderItemCount(path("nothing")));
    touch(".hidden");
    ASSERT_TRUE(QDir(dir.path()).mkdir("onlyHidden"));
    ASSERT_TRUE(QFile::rename(path(".hidden"), path("onlyHidden/.hidden")));
    EXPECT_TRUE(fo::folderItemCount(path("onlyHidden")));
}

TEST(FileOperations, BrowseForFolderAsksThePrompter)
{
    // The prompter is not passed to browseForFolder; being alive in this scope is enough for it to
    // receive the dialogs. The answers are handed out in the order of paths.
    kvx::RecordingPrompter prompter;
    prompter.paths = { "/srv/media", "" };
    EXPECT_EQ(fo::browseForFolder("Choose Media Folder Location..."), QString("/srv/media"));
    EXPECT_EQ(fo::browseForFolder("Choose Import Location..."), QString());
    ASSERT_EQ(prompter.fileDialogs.size(), 2u);
    EXPECT_EQ(prompter.fileDialogs[0].kind, kvx::FileDialogKind::Folder);
    EXPECT_EQ(prompter.fileDialogs[0].title, QString("Choose Media Folder Location..."));
}

} // namespace
