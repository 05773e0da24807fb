// The legacy players in the running program under a virtual display. Their menu items are
// hidden and disabled; a show whose window layout has the CD player open brings it up on
// opening, on a three-track disc image, and it is photographed inside the main window.
#include "support/run_program.h"
#include "support/xvfb_program.h"

#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

namespace {

// Three 2 s tracks of CD audio in `dir`/disc.bin with its disc.cue; returns the cue.
QString makeDiscImage(const QString &dir)
{
    QFile bin(dir + QStringLiteral("/disc.bin"));
    if (!bin.open(QIODevice::WriteOnly))
        return {};
    for (const char *freq : { "440", "880", "1320" }) {
        const QString part = dir + QStringLiteral("/part.raw");
        if (!runProgram("sox",
                        { "-n", "-r", "44100", "-c", "2", "-b", "16", "-e", "signed-integer", "-L",
                          "-t", "raw", part, "synth", "2", "sine", freq }))
            return {};
        QFile f(part);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        bin.write(f.readAll());
    }
    QFile cue(dir + QStringLiteral("/disc.cue"));
    if (!cue.open(QIODevice::WriteOnly))
        return {};
    cue.write("FILE \"disc.bin\" BINARY\n"
              "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n"
              "  TRACK 03 AUDIO\n    INDEX 01 00:04:00\n");
    return cue.fileName();
}

} // namespace

TEST(ProgramWindows, TheCdPlayerOpensWithItsLayoutAndShowsTheDisc)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cue = makeDiscImage(dir.path());
    ASSERT_FALSE(cue.isEmpty());

    ShowData show;
    Startup::initNewProgramShow(show, false);
    WindowLayout &cd = show.workspaceLayout.CDplayer;
    cd.visible = -1;
    cd.left = 300; // below the cue list
    cd.top = 6000;
    const QString path = dir.filePath(QStringLiteral("cd.kvx3"));
    ASSERT_EQ(saveShowFile(show, path), -1);

    QProcessEnvironment extra;
    extra.insert(QStringLiteral("KVX_CD_DEVICE"), cue);
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), dir.path(), { path }, extra);
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"),
                                   QStringLiteral("cd_player_legacy.png")));
    EXPECT_GT(QFileInfo(QStringLiteral(KVX_BINARY_DIR "/screenshots/cd_player_legacy.png")).size(),
              1000);
    EXPECT_TRUE(program.quit());
    EXPECT_EQ(program.exitCode(), 0);
}
