// Media events attached and removed through the player, saved, and read back by the
// independent reader of the show format: the cues' indexes and the free list.
#include "media_player_fixture.h"

#include "show/show_file_writer.h"
#include "support/run_program.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace kvx::test {
namespace {

// saveAndRead() writes the show as it stands over the same path, so a test can call it after each
// change and compare whole index lists.
class MediaShowFileTest : public MediaPlayerFixture
{
protected:
    QJsonObject saveAndRead()
    {
        const QString path = dir.filePath(QStringLiteral("show.kvx3"));
        // saveShowFile() returns -1 on success. These are EXPECT checks because a failing ASSERT
        // returns without a value, which a method with a result cannot do. If the reader prints no
        // valid JSON, the result is an empty object and the caller's checks fail too.
        EXPECT_EQ(saveShowFile(show, path), -1)
            << (prompts.messages.empty() ? std::string()
                                         : prompts.messages.back().text.toStdString());
        QByteArray out;
        EXPECT_TRUE(runProgram(
            "python3",
            { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")),
              path },
            &out));
        return QJsonDocument::fromJson(out).object();
    }
    static QJsonArray ints(std::initializer_list<int> v)
    {
        QJsonArray a;
        for (int i : v)
            a.append(i);
        return a;
    }
    QTemporaryDir dir;
};

TEST_F(MediaShowFileTest, IndexesOneTwoThreeThenTheReleasedOneIsReused)
{
    attach(1, QStringLiteral("/m/one.wav"));
    attach(2, QStringLiteral("/m/two.wav"));
    attach(3, QStringLiteral("/m/three.mid"));
    QJsonObject r = saveAndRead();
    // One entry for each cue, the header first: cues 0 and 4 have no event and hold 0.
    EXPECT_EQ(r.value(QStringLiteral("cueMediaEvent")).toArray(), ints({ 0, 1, 2, 3, 0 }));
    EXPECT_EQ(r.value(QStringLiteral("mediaEventFreeIndexes")).toArray(), ints({ 0 }));
    const QJsonArray events = r.value(QStringLiteral("mediaEventRecords")).toArray();
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[0].toObject().value(QStringLiteral("file")).toString(), QStringLiteral("x"));
    EXPECT_EQ(events[3].toObject().value(QStringLiteral("path")).toString(),
              QStringLiteral("/m/three.mid"));
    EXPECT_EQ(events[3].toObject().value(QStringLiteral("length")).toDouble(), 7000.0);
    EXPECT_EQ(events[3].toObject().value(QStringLiteral("autoplay")).toInt(), -1);

    select(2);
    player->clearClick();
    r = saveAndRead();
    // Only cue 2's entry drops to 0. Cue 3 keeps its 3 because the released record stays in its
    // place with an empty path.
    EXPECT_EQ(r.value(QStringLiteral("cueMediaEvent")).toArray(), ints({ 0, 1, 0, 3, 0 }));
    EXPECT_EQ(r.value(QStringLiteral("mediaEventFreeIndexes")).toArray(), ints({ 0, 2 }));
    EXPECT_EQ(r.value(QStringLiteral("mediaEventRecords"))
                  .toArray()[2]
                  .toObject()
                  .value(QStringLiteral("path")),
              QStringLiteral(""));

    // The same file as cue 1, yet cue 4 gets a record of its own: the released 2 leaves the free
    // list and the number of records stays at four.
    attach(4, QStringLiteral("/m/one.wav"));
    r = saveAndRead();
    EXPECT_EQ(r.value(QStringLiteral("cueMediaEvent")).toArray(), ints({ 0, 1, 0, 3, 2 }));
    EXPECT_EQ(r.value(QStringLiteral("mediaEventFreeIndexes")).toArray(), ints({ 0 }));
    EXPECT_EQ(r.value(QStringLiteral("mediaEventRecords")).toArray().size(), 4);
}

} // namespace
} // namespace kvx::test
