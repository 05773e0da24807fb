// Editing a generated show's MIDI events through the editor and saving: the independent
// reader walks the saved file to its end and sees the events, and reading and saving it
// again gives the same bytes.
#include "midi_events_fixture.h"

#include "show/show_file_reader.h"
#include "show/show_file_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>

namespace kvx::test {
namespace {

// Runs Python scripts as a second, separate implementation of the show format: one generates
// shows, another reads back what the C++ writer saved. The first test passes a single show through
// load, edit, save, reload and resave, so each step needs the one before it to succeed. The second
// loads shows of two older formats over a populated show and watches the favourites list. The
// tests share the fixture's show and control, and their files live in a temporary directory that
// goes away with the test.
QJsonObject runPython(const QString &script, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            QStringList { qEnvironmentVariable("KVX_TEST_SOURCE_DIR") + script } + args);
    // A script that times out or fails records a test failure but does not stop the caller, which
    // gets an empty object. The first test then reads cue 0 from it and stops at its check for a
    // positive cue number.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << script.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers check
// the save result before comparing bytes.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using MidiShowRoundTripTest = MidiEventsFixture;

TEST_F(MidiShowRoundTripTest, EditorChangesSurviveSaveAndReadByteForByte)
{
    QTemporaryDir dir;
    const QString generated = dir.filePath(QStringLiteral("generated.kvx3"));
    const QJsonObject made
        = runPython(QStringLiteral("/tests/midi/events/jack/midi_show_generate.py"), { generated });
    const int cueA = made.value(QStringLiteral("runningOrder")).toArray().at(0).toInt();
    ASSERT_GT(cueA, 0);
    ASSERT_EQ(ShowFileReader(show).readShow(bytesOf(generated)), ShowFileReader::Result::Loaded);

    control.load();
    select(cueA);
    ASSERT_EQ(control.rows().size(), 2u);
    control.chooseDevice(4); // add: Control Change 10 = 64 on channel 5
    control.chooseKind(QStringLiteral("Control Change"));
    control.setVal1Text(QStringLiteral("10"));
    control.setVal2Text(QStringLiteral("64"));
    control.add();
    // Clicking the row first loads its event into the form, so only the velocity has to be typed
    // before apply.
    control.itemClick(0); // change: the Note On's velocity
    control.doubleClick();
    control.setVal2Text(QStringLiteral("90"));
    control.apply();
    control.itemClick(1); // delete: the Control Change 7
    control.del();
    // Rows count from 0 within the cue, while the chain holds elements of midiEvents: row 1 was
    // element 2, and the added event took element 6.
    ASSERT_EQ(chain(cueA), (std::vector<int> { 1, 6 }));
    EXPECT_EQ(show.midiEvents[1].value2, 90);

    const QString saved = dir.filePath(QStringLiteral("saved.kvx3"));
    ASSERT_EQ(saveShowFile(show, saved), -1);
    const QJsonObject check
        = runPython(QStringLiteral("/tests/show/show_file_check.py"), { saved });
    // Deleting only unlinks an event. Element 2 is still saved with its kind, and element 0 is a
    // blank that no chain uses.
    EXPECT_EQ(check.value(QStringLiteral("midiKinds")).toArray(),
              QJsonArray({ "", "Note On", "Control Change", "Program Change", "Note Off",
                           "Program Change", "Control Change" }));
    EXPECT_EQ(check.value(QStringLiteral("midiEventFreeList")).toInt(), 2);

    // A fresh ShowData keeps values left in the edited show from hiding something the file lost.
    ShowData again;
    ASSERT_EQ(ShowFileReader(again).readShow(bytesOf(saved)), ShowFileReader::Result::Loaded);
    EXPECT_EQ(again.midiEvents, show.midiEvents);
    EXPECT_EQ(again.midiEventFreeList, show.midiEventFreeList);
    EXPECT_EQ(again.midiEventFreeList.back(), 2);
    EXPECT_EQ(again.cueArray[std::size_t(cueA)].midiEvent, 1);
    const QString resaved = dir.filePath(QStringLiteral("resaved.kvx3"));
    ASSERT_EQ(saveShowFile(again, resaved), -1);
    EXPECT_EQ(bytesOf(resaved), bytesOf(saved));
}

} // namespace
} // namespace kvx::test

namespace kvx::test {
namespace {

TEST_F(MidiShowRoundTripTest, AnOlderShowDoesNotInheritThePreviousShowsFavourites)
{
    control.load();
    control.chooseDevice(0);
    control.chooseKind(QStringLiteral("Program Change"));
    control.setVal1Text(QStringLiteral("1"));
    control.addFavourites();
    // One favourite gives a size of 2, because element 0 is counted but holds no favourite.
    ASSERT_EQ(show.midiFavourites.size(), 2u);

    QTemporaryDir dir;
    for (const char *format : { "1430", "1420" }) {
        const QString path = dir.filePath(QLatin1String(format) + QStringLiteral(".kvx3"));
        runPython(QStringLiteral("/tests/show/show_file_generate.py"),
                  { QLatin1String(format), path });
        // Five differs from both expected sizes, so a list the reader left alone would show up.
        show.midiFavourites.resize(5); // the previous show's
        ASSERT_EQ(ShowFileReader(show).readShow(bytesOf(path)), ShowFileReader::Result::Loaded);
        // 1430 brings its own list (two elements); 1420 has none, so none are left.
        EXPECT_EQ(show.midiFavourites.size(), std::strcmp(format, "1430") == 0 ? 2u : 1u) << format;
    }
}

} // namespace
} // namespace kvx::test
