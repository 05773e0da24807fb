// A show made where other output devices were, opened here: it runs on the devices this
// machine has and keeps the map it was made with, so that saved again and taken back it plays
// there as before. Opened and saved unchanged it asks nothing and says the same.
#include "support/program_bench.h"

#include "shell/show_commands.h"
#include "show/show_file_reader.h"
#include "show/show_file_writer.h"

namespace kvx::test {
namespace {

struct ShowFromAnotherMachine : ProgramBench
{
};

// The show as the program saves it on the machine it was made on, then with bus 2 moved to
// that machine's ninth output, which this one lacks.
QString showMadeElsewhere(ShowData &made)
{
    ShowData show = ProgramBench::benchShow(2);
    chainCues(show, 1);
    ProgramBench::addAudioCue(show, 1, ProgramBench::tone(QStringLiteral("here.wav"), 5.0), 1, 1);
    ProgramBench::addAudioCue(show, 1, ProgramBench::tone(QStringLiteral("there.wav"), 5.0), 2, 2);
    const QString file = ProgramBench::path(QStringLiteral("elsewhere.kvx3"));
    if (saveShowFile(show, file) == 0 || !ProgramBench::openShowFile(file)
        || !ProgramBench::command(QStringLiteral("mnuSave")) || loadShowFile(made, file) == 0)
        return {};
    made.busMap[2].deviceNumber = 9;
    made.busMap[2].outputName = QStringLiteral("USB Audio CODEC");
    if (saveShowFile(made, file) == 0 || !ProgramBench::newShow())
        return {};
    return file;
}

QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(ShowFromAnotherMachine, ABusOnAMissingDeviceKeepsItsMapThroughOpenAndSave)
{
    ShowData made;
    const QString file = showMadeElsewhere(made);
    ASSERT_FALSE(file.isEmpty());
    const QByteArray bytes = contents(file);

    ASSERT_TRUE(openShowFile(file));
    EXPECT_EQ(prompter().titles(), QStringList { QStringLiteral("Audio System") });
    // What plays on a device that is here plays; the missing one is silent.
    ASSERT_TRUE(press(cueListView(), "Space"));
    advance(300);
    EXPECT_GT(peakDb(1, nowMs() - 100), -20.0);
    EXPECT_EQ(peakDb(2), kSilenceDb);

    // Nothing was changed, so nothing asks to be saved; saved, it is the file it was.
    EXPECT_FALSE(showCommands().showChanged());
    ASSERT_TRUE(command(QStringLiteral("mnuSave")));
    EXPECT_EQ(contents(file), bytes);
    ShowData saved;
    ASSERT_NE(loadShowFile(saved, file), 0);
    EXPECT_EQ(saved.busMap, made.busMap);
}

} // namespace
} // namespace kvx::test
