// The ".kms" files the program writes, read by an independent Python reader, and a file that
// reader's writer makes, read by the program.
#include "seq_editor_fixture.h"

#include "midi/sequences/seq_edit_ops.h"
#include "midi/sequences/seq_event_grid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace kvx::test {
namespace {

// Runs kms_file.py; its standard output, or nothing when it failed.
std::optional<QByteArray> runKmsScript(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            QStringList { qEnvironmentVariable("KVX_TEST_SOURCE_DIR")
                          + QStringLiteral("/tests/midi/sequences/kms_file.py") }
                + args);
    // waitForFinished is also false when python3 could not start or ran past 30 s. The exit code
    // is checked as well, so output from a script that failed part way never reaches the JSON
    // parser.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

using KmsPythonTest = SequencesFixture;

TEST_F(KmsPythonTest, ThePythonReaderParsesEveryFileTheProgramWrites)
{
    // The program's writes: a plain sequence, an empty one, and one saved from the grid.
    const QString plain
        = writeKms(QStringLiteral("plain.kms"), { { 0, 0x90, 60, 100 }, { 1500, 0x80, 60, 0 } });
    // With no events the file still holds its header records, so the loop below has something to
    // compare.
    const QString empty = writeKms(QStringLiteral("empty.kms"), {});
    SeqEventGrid grid;
    grid.fillFromArray(players->memory(),
                       open(QStringLiteral("grid.kms"), { { 5, 0xC1, 9, 0 }, { 7, 0xB1, 7, 64 } }));
    // The order matters: seqEditEvents is filled from the grid's rows first, then its header is
    // stamped, and only then is the array written.
    grid.convertList();
    seqfile::stampHeader(grid.seqEditEvents, QStringLiteral("saved.kms"), seqfile::todayText());
    const QString saved = dir.filePath(QStringLiteral("saved.kms"));
    ASSERT_TRUE(seqfile::write(saved, grid.seqEditEvents));

    // Each file is read twice, by the script and by seqfile::read, and the two results must agree
    // record by record.
    for (const QString &path : { plain, empty, saved }) {
        const auto out = runKmsScript({ QStringLiteral("read"), path });
        ASSERT_TRUE(out) << path.toStdString();
        const QJsonObject file = QJsonDocument::fromJson(*out).object();
        DynamicArray<SeqEvent> ours;
        ASSERT_TRUE(seqfile::read(path, ours));
        // "upper" is the last index, not a count. A mismatch ends the test here, because
        // QJsonArray::at past the end yields an undefined value that would read as 0 or an empty
        // string below.
        ASSERT_EQ(file.value("upper").toInt(), ours.upperBound());
        const QJsonArray records = file.value("records").toArray();
        EXPECT_EQ(records.at(1).toObject().value("comment").toString(), "KMS 1");
        for (int r = 0; r <= ours.upperBound(); ++r) {
            const QJsonObject rec = records.at(r).toObject();
            EXPECT_EQ(rec.value("timeFromZero").toInt(), ours[r].timeFromZero);
            EXPECT_EQ(rec.value("status").toInt(), ours[r].status);
            EXPECT_EQ(rec.value("statusData1").toInt(), ours[r].statusData1);
            EXPECT_EQ(rec.value("comment").toString(), ours[r].comment);
        }
    }

    // And the other way: the Python writer's file opens in the manager.
    const QString theirs = dir.filePath(QStringLiteral("python.kms"));
    // Each event is time, status, two data bytes and an optional comment, in decimal: 144 is 0x90
    // and 128 is 0x80. The last time, 95400, is the length expected below.
    ASSERT_TRUE(runKmsScript({ QStringLiteral("write"), theirs,
                               QStringLiteral("[[0,144,60,100,\"go\"],[95400,128,60,0]]") }));
    const int e = manager->openSequence(theirs, QStringLiteral("python.kms"));
    ASSERT_GT(e, 0);
    EXPECT_EQ(show.sequenceList[std::size_t(e)].lengthMs, 95400);
    EXPECT_EQ(show.sequenceList[std::size_t(e)].fileSize, fileBytes(theirs).size());
    // Encoding the loaded events again must give the same bytes, which also covers fields that no
    // check here names.
    EXPECT_EQ(seqfile::encode(*players->memory().events(e)), fileBytes(theirs));
}

using KmsEditorPythonTest = SeqEditorFixture;

TEST_F(KmsEditorPythonTest, ASweepSavedFromTheEditorReadsBackInPython)
{
    editor.recMIDI();
    // Steps of 10 from 0 stop at 120, short of 127, which makes 13 events with 12 gaps.
    editor.seqGenerate(seqedit::rampSteps(0, 127, 10), 2000, 1, 7, 0, 127, false, 10);
    const QString path = dir.filePath(QStringLiteral("sweep.kms"));
    ASSERT_TRUE(editor.saveToFile(QStringLiteral("sweep.kms"), path));
    const auto out = runKmsScript({ QStringLiteral("read"), path });
    ASSERT_TRUE(out);
    const QJsonArray records = QJsonDocument::fromJson(*out).object().value("records").toArray();
    // The header takes records 0 to 20, so event i is record 21 + i.
    ASSERT_EQ(records.size(), 21 + 13);
    EXPECT_EQ(records.at(2).toObject().value("comment").toString(), "sweep.kms");
    for (int i = 0; i < 13; ++i) {
        const QJsonObject rec = records.at(21 + i).toObject();
        // 2000 ms over 12 gaps is 166.67, rounded to 167 once and then multiplied: event 2 is at
        // 334, not 333, and the last at 2004.
        EXPECT_EQ(rec.value("timeFromZero").toInt(), 167 * i);
        EXPECT_EQ(rec.value("status").toInt(), 176);
        EXPECT_EQ(rec.value("statusData1").toInt(), 7);
        EXPECT_EQ(rec.value("statusData2").toInt(), 10 * i);
    }
}

} // namespace
} // namespace kvx::test
