// Files dropped on the running program's cue list over the X drag protocol, with Ctrl held:
// the "Import from Windows Explorer" review opens and is photographed, IMPORT places the
// files on the new cue's players by the keyword rule, and the saved show, read by the
// independent reader, holds them.
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include "../audio/engine/engine_test_util.h"
#include "support/program_settings.h"
#include "support/show_buses.h"
#include "support/xvfb_program.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

namespace {

QJsonObject dropShowSummary(const QString &path)
{
    const auto out = XvfbProgram::runFor(
        QStringLiteral("python3"),
        { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")), path },
        QProcessEnvironment::systemEnvironment(), 60);
    return out ? QJsonDocument::fromJson(*out).object() : QJsonObject();
}

// In the main window as it comes up on the virtual display (measured on its screenshot):
// the cue list's empty space under its rows.
constexpr QPoint kBelowTheRows { 300, 290 };
// In the review window: the first unallocated file, and player 9's Media File and Patch.
constexpr QPoint kUnallocatedItem { 45, 187 };
constexpr QPoint kRowNineMedia { 560, 367 };
constexpr QPoint kRowNinePatch { 890, 367 };

} // namespace

TEST(ProgramDropImport, CtrlDropOpensTheReviewAndImportPlacesTheFiles)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    JackTestServer server { 8, 256, 48000, "kvxdrop_" };
    ASSERT_TRUE(server.up());
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QStringList files;
    for (const char *name : { "music.wav", "sfx_a.wav", "sfx_b.wav" }) {
        files << temp.filePath(QLatin1String(name));
        ASSERT_TRUE(XvfbProgram::runFor(QStringLiteral("sox"),
                                        { "-n", "-r", "48000", "-c", "2", "-b", "16", files.last(),
                                          "synth", "1", "sine", "440" },
                                        QProcessEnvironment::systemEnvironment(), 30));
    }
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 4);
    show.keywordRules.resize(2);
    show.keywordRules[1].keyword = QStringLiteral("sfx");
    show.keywordRules[1].playerFrom = 3;
    show.keywordRules[1].playerTo = 3;
    show.keywordRules[1].patch = 1;
    const QString showPath = temp.filePath(QStringLiteral("show.kvx3"));
    ASSERT_EQ(saveShowFile(show, showPath), -1);
    ASSERT_TRUE(writeProgramSettings(temp.filePath(QStringLiteral("settings.ini")),
                                     [](Settings &s) { useJack(s); }));
    QProcessEnvironment env;
    env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.qname());
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), temp.path(), { QStringLiteral("show.kvx3") },
                        env);
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    const QByteArray mainWindow = program.waitForWindow(QStringLiteral("KVX Show Control"));
    ASSERT_FALSE(mainWindow.isEmpty());
    ASSERT_TRUE(program.settled());
    // The cue list is a window inside the main window: shown and brought forward.
    ASSERT_TRUE(program.xdotool({ "windowfocus", "--sync", QString::fromLatin1(mainWindow) }));
    ASSERT_TRUE(program.xdotool({ "key", "--delay", "100", "shift+F1" }));
    program.settled();
    EXPECT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"),
                                   QStringLiteral("program_drop_import_main.png")));
    const QRect main = program.windowGeometry(mainWindow);
    ASSERT_TRUE(main.isValid());

    // The file manager's part: a window on the same display that drags the three files.
    QProcess source;
    QProcessEnvironment display = program.displayEnvironment();
    display.remove(QStringLiteral("QT_QPA_PLATFORM")); // an X client, as the program is
    source.setProcessEnvironment(display);
    source.start(QStringLiteral(KVX_DRAG_SOURCE), files);
    ASSERT_TRUE(source.waitForStarted(10000));
    const QByteArray sourceWindow = program.waitForWindow(QStringLiteral("^KVX drag source$"));
    ASSERT_FALSE(sourceWindow.isEmpty());
    // Into the list's empty space under its rows: a new cue after the last one.
    const QPoint target = main.topLeft() + kBelowTheRows;
    const auto xdo = [&program](const QStringList &args) {
        ASSERT_TRUE(program.xdotool(args)) << args.join(' ').toStdString();
    };
    xdo({ "mousemove", "--window", QString::fromLatin1(sourceWindow), "80", "60" });
    xdo({ "mousedown", "1" });
    for (int step = 1; step <= 8; ++step) {
        const QPoint at = QPoint(80, 60) + (target - QPoint(80, 60)) * step / 8;
        xdo({ "mousemove", QString::number(at.x()), QString::number(at.y()) });
    }
    xdo({ "keydown", "ctrl" });
    xdo({ "mousemove", QString::number(target.x() + 4), QString::number(target.y()) });
    xdo({ "mousemove", QString::number(target.x()), QString::number(target.y()) });
    xdo({ "mouseup", "1" });
    xdo({ "keyup", "ctrl" });

    const QByteArray review
        = program.waitForWindow(QStringLiteral("^Import from Windows Explorer$"));
    source.kill();
    source.waitForFinished(5000);
    ASSERT_FALSE(review.isEmpty()) << program.errors().toStdString();
    program.settled();
    EXPECT_TRUE(program.screenshot(QStringLiteral("^Import from Windows Explorer$"),
                                   QStringLiteral("program_drop_import_review.png")));

    // The file left over dragged from the list onto player 9, then Mono output 3 ("Out 2 L")
    // picked from the routing pop-up of its Patch cell.
    const QRect box = program.windowGeometry(review);
    const QPoint from = box.topLeft() + kUnallocatedItem;
    const QPoint to = box.topLeft() + kRowNineMedia;
    xdo({ "mousemove", QString::number(from.x()), QString::number(from.y()) });
    xdo({ "mousedown", "1" });
    for (int step = 1; step <= 8; ++step) {
        const QPoint at = from + (to - from) * step / 8;
        xdo({ "mousemove", QString::number(at.x()), QString::number(at.y()) });
    }
    xdo({ "mouseup", "1" });
    program.settled();
    const QPoint patch = box.topLeft() + kRowNinePatch;
    xdo({ "mousemove", QString::number(patch.x()), QString::number(patch.y()), "click", "1" });
    program.settled();
    // Bus, Mono, into its list, the third output.
    xdo({ "key", "--delay", "150", "Down", "Down", "Right", "Down", "Down", "Return" });
    program.settled();
    EXPECT_TRUE(program.screenshot(QStringLiteral("^Import from Windows Explorer$"),
                                   QStringLiteral("program_drop_import_placed.png")));

    // IMPORT is the window's default button.
    xdo({ "windowfocus", "--sync", QString::fromLatin1(review) });
    xdo({ "key", "Return" });
    EXPECT_TRUE(XvfbProgram::waitUntil(
        [&] {
            return program.waitForWindow(QStringLiteral("^Import from Windows Explorer$"), 1)
                .isEmpty();
        },
        20));
    program.settled();

    const QDateTime before = QFileInfo(showPath).lastModified();
    xdo({ "windowfocus", "--sync", QString::fromLatin1(mainWindow) });
    xdo({ "key", "ctrl+s" });
    EXPECT_TRUE(
        XvfbProgram::waitUntil([&] { return QFileInfo(showPath).lastModified() != before; }, 20));
    program.settled();
    const QJsonObject saved = dropShowSummary(showPath);
    QStringList placed;
    for (const QJsonValue &v : saved[u"storedEntries"].toArray()) {
        const QJsonObject e = v.toObject();
        placed << QStringLiteral("%1:%2:%3")
                      .arg(e[u"cue"].toInt())
                      .arg(e[u"player"].toInt())
                      .arg(e[u"file"].toString());
    }
    // The new cue holds the unmatched file on player 1, the first sfx file on its rule's
    // player 3 and the second, placed by hand, on player 9 with its mono output.
    EXPECT_EQ(placed.join(' '), QStringLiteral("1:1:music.wav 1:3:sfx_a.wav 1:9:sfx_b.wav"))
        << QJsonDocument(saved).toJson().toStdString() << program.errors().toStdString();
    QStringList routes;
    for (const QJsonValue &v : saved[u"entryRouting"].toArray()) {
        const QJsonObject r = v.toObject();
        routes << QStringLiteral("%1:%2.%3")
                      .arg(r[u"player"].toInt())
                      .arg(r[u"type"].toInt())
                      .arg(r[u"patch"].toInt());
    }
    EXPECT_EQ(routes.join(' '), QStringLiteral("1:0.1 3:0.1 9:1.3"));
    EXPECT_TRUE(program.quit());
}
