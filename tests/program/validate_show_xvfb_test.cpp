// The media check in the running program: a show whose b.wav was moved into a sub-folder
// opens, the check window finds the file there, says so, closes by itself, and the show
// written at shut-down holds the new path. The Media Manager opens from the Audio menu.
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "support/xvfb_program.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

TEST(ProgramMediaCheck, MovedFileIsFoundWhenTheShowOpens)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QDir().mkpath(temp.filePath("sub"));
    for (const char *name : { "a.wav", "sub/b.wav" })
        ASSERT_TRUE(
            XvfbProgram::runFor(QStringLiteral("sox"),
                                { "-n", "-r", "48000", "-c", "2", "-b", "16",
                                  temp.filePath(QLatin1String(name)), "synth", "1", "sine", "440" },
                                QProcessEnvironment::systemEnvironment(), 30));
    ShowData show;
    Startup::initNewProgramShow(show, false);
    CueRecord cue;
    cue.cueNumber = QStringLiteral("1.00");
    cue.nextCue = NO_NEXT_CUE;
    cue.playerColumn = int16_t(show.playerEntries.addColumn());
    show.cueArray.push_back(cue);
    show.cueArray[0].nextCue = 1;
    int player = 1;
    for (const char *name : { "a.wav", "b.wav" }) {
        PlayerEntry &e = show.playerEntries.entry(player++, cue.playerColumn);
        e.fileName = QLatin1String(name);
        e.filePath = temp.filePath(QLatin1String(name)); // b.wav is no longer there
        e.sampleRate = 48000;
        e.inUse = -1;
    }
    ASSERT_EQ(saveShowFile(show, temp.filePath("show.kvx3")), -1);

    XvfbProgram program(QStringLiteral(KVX_PROGRAM), temp.path(), { QStringLiteral("show.kvx3") });
    ASSERT_TRUE(program.started());
    const QByteArray check = program.waitForWindow(QStringLiteral("^Validate Show Integrity"));
    ASSERT_FALSE(check.isEmpty()) << program.errors().toStdString();
    EXPECT_TRUE(program.screenshot(QStringLiteral("^Validate Show Integrity"),
                                   QStringLiteral("program_media_check.png")));
    // It closes by itself, and the start-up goes on.
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    EXPECT_TRUE(program.waitForWindow(QStringLiteral("^Validate Show Integrity"), 1).isEmpty());

    // The Media Manager from the Audio menu (its third item), listing both files.
    const QByteArray main = program.waitForWindow(QStringLiteral("KVX Show Control"));
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(program.startSession());
    ASSERT_TRUE(program.session("windowfocus --sync " + main));
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.session("key --delay 60 alt+a Down Down Return"));
    EXPECT_FALSE(program.waitForWindow(QStringLiteral("^Media Manager$")).isEmpty())
        << program.errors().toStdString();
    program.settled();
    EXPECT_TRUE(program.screenshot(QStringLiteral("^Media Manager$"),
                                   QStringLiteral("program_media_manager.png")));
    ASSERT_TRUE(program.quit());

    // The show in memory, as the shut-down's recovery copy wrote it.
    QByteArray out;
    const auto read = XvfbProgram::runFor(
        QStringLiteral("python3"),
        { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")),
          temp.filePath("show.kvx3bak") },
        QProcessEnvironment::systemEnvironment(), 30);
    ASSERT_TRUE(read) << program.errors().toStdString();
    const QJsonArray files = QJsonDocument::fromJson(*read).object().value("entryFiles").toArray();
    QStringList paths;
    for (const QJsonValue &f : files)
        paths << f.toObject().value("path").toString();
    EXPECT_EQ(paths, QStringList({ temp.filePath("a.wav"), temp.filePath("sub/b.wav") }));
}
