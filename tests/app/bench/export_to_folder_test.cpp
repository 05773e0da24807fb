// File > Export Show to New Folder into a child folder of another: the media and the show go
// into exactly the folder chosen (typed with a trailing separator, as a folder path often
// is), the question about a folder that is not empty names that folder, and the files of the
// same names in the folder above stay as they were.
#include "support/program_bench.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvx::test {
namespace {

struct ExportToFolder : ProgramBench
{
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(ExportToFolder, TheShowAndItsMediaGoIntoTheFolderChosen)
{
    ShowData show = benchShow(1);
    chainCues(show, 1);
    addAudioCue(show, 1, tone(QStringLiteral("tour.wav"), 1.0));
    ASSERT_TRUE(openShow(show, QStringLiteral("tour.kvx3")));

    const QString parent = path(QStringLiteral("shows"));
    const QString child = parent + QStringLiteral("/tonight");
    ASSERT_TRUE(QDir().mkpath(child));
    write(parent + QStringLiteral("/tour.wav"), "the parent's own tour.wav");
    write(parent + QStringLiteral("/tour.kvx3"), "the parent's own show");
    write(child + QStringLiteral("/notes.txt"), "already here");

    prompter().clear();
    prompter().choosePath(QStringLiteral("Choose Folder to Copy Files to..."),
                          child + QLatin1Char('/'));
    prompter().answer(QStringLiteral("Export Show"), PromptAnswer::Yes);
    ASSERT_TRUE(command(QStringLiteral("mnuCopyAudio")));

    // The chooser opens where the show is, not in the folder the program was started from.
    ASSERT_FALSE(prompter().fileDialogs().empty());
    EXPECT_EQ(prompter().fileDialogs().front().directory,
              QFileInfo(path(QStringLiteral("tour.kvx3"))).absolutePath());

    const std::vector<ScriptedPrompter::Box> asked
        = prompter().boxesTitled(QStringLiteral("Export Show"));
    ASSERT_EQ(asked.size(), 1u) << prompter().titles().join(", ").toStdString();
    EXPECT_EQ(asked[0].request.text,
              QStringLiteral("Directory is not empty. Are you sure you want to export to this "
                             "location?\r\n\r\n")
                  + child);
    EXPECT_EQ(QDir(child).entryList(QDir::Files),
              QStringList({ "notes.txt", "tour.kvx3", "tour.wav" }));
    EXPECT_EQ(readFile(parent + QStringLiteral("/tour.wav")), "the parent's own tour.wav");
    EXPECT_EQ(readFile(parent + QStringLiteral("/tour.kvx3")), "the parent's own show");
    EXPECT_TRUE(readFile(child + QStringLiteral("/tour.kvx3")).startsWith("KVX_SHOW_CONTROL"));
}

} // namespace
} // namespace kvx::test
