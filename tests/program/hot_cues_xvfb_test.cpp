// The hot-cue window in the running program under a virtual display, driven by key presses
// as an operator types them: keys typed in the cue list fire the buttons that carry them
// (every one, in page order), a Data Only button sends its cue's events and leaves the GO
// pointer where it was, and deleting a cue carried on two pages clears both buttons, as the
// saved show read by the independent reader shows. Screenshots of the hot-cue window in
// both themes, the button editor and the cue tool windows go to build/screenshots/.
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "support/program_settings.h"
#include "support/xvfb_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace kvx;
using namespace kvx::test;

namespace {

const QString kDataOnlyText = QStringLiteral("data only cue five");

// Five cues; cue 5 writes a line of its own to the operations log when its events go out.
// Buttons: page 1 button 0 cue 1 (key B); key A on page 1 button 2 (cue 2) and page 4
// button 0 (cue 3); cue 5 Data Only on page 2 button 1 (key D) and page 5 button 7 (key Q).
bool writeShow(const QString &path)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    auto &cues = show.cueArray;
    cues.resize(1);
    cues[0].nextCue = 1;
    for (int i = 1; i <= 5; ++i) {
        CueRecord c;
        c.cueNumber = QStringLiteral("%1.00").arg(i);
        c.description = QStringLiteral("Cue %1 text").arg(i);
        c.actName = i <= 3 ? QStringLiteral("Act One") : QStringLiteral("Act Two");
        c.prevCue = int16_t(i - 1);
        c.nextCue = i == 5 ? NO_NEXT_CUE : int16_t(i + 1);
        cues.push_back(c);
    }
    CommandEventSlot slot;
    for (auto *a : { &slot.int1, &slot.int2, &slot.int3, &slot.int4 })
        a->redim(1);
    slot.code.redim(1);
    slot.dataString.redim(1);
    slot.code[1] = QStringLiteral("AUT");
    slot.dataString[1] = kDataOnlyText;
    show.commandEventArray.resize(1);
    show.commandEventArray.push_back(slot);
    cues[5].commandSlot = 1;
    show.midiCueTriggers[60].noteCue = 2;

    const auto assign = [&show](int page, int b, int cue, const char *key, bool dataOnly) {
        HotButton &h = show.hotButtons(page, b);
        h.cueRef = QString::number(cue);
        h.caption = QStringLiteral("Cue %1").arg(cue);
        h.backColour = dataOnly ? 0x80FF80 : 0x40A0FF;
        h.shortcutKey = QLatin1String(key);
        h.dataOnly = dataOnly ? -1 : 0;
    };
    assign(1, 0, 1, "B", false);
    assign(1, 2, 2, "A", false);
    assign(4, 0, 3, "A", false);
    assign(2, 1, 5, "D", true);
    assign(5, 7, 5, "Q", true);
    show.hotButtonPageNames[1] = QStringLiteral("Opening");
    return saveShowFile(show, path) == -1;
}

// The settings file of a run, written by the program's own settings code.
bool writeSettings(const QString &path, bool dark)
{
    return writeProgramSettings(path,
                                [dark](Settings &s) { s.appearance.darkTheme = dark ? -1 : 0; });
}

QJsonObject readHotSections(const QString &path)
{
    const auto out
        = XvfbProgram::runFor(QStringLiteral("python3"),
                              { QDir::cleanPath(QStringLiteral(
                                    KVX_TEST_FIXTURES "/../cueedit/hotcues/hot_button_check.py")),
                                path },
                              QProcessEnvironment::systemEnvironment(), 60);
    return out ? QJsonDocument::fromJson(*out).object() : QJsonObject();
}

QStringList logLines(const XvfbProgram &p, const QString &part)
{
    return p.log().split(QLatin1Char('\n')).filter(part);
}

class HotCuesXvfb : public testing::Test
{
protected:
    QTemporaryDir temp;
    std::unique_ptr<XvfbProgram> program;
    QByteArray mainWindow;

    // The program up with `args`, its main window focused for key presses.
    void launch(const QStringList &args, bool dark)
    {
        if (QStringLiteral(KVX_PROGRAM).isEmpty())
            GTEST_SKIP() << "built without the programs";
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(writeSettings(temp.filePath(QStringLiteral("settings.ini")), dark));
        program = std::make_unique<XvfbProgram>(QStringLiteral(KVX_PROGRAM), temp.path(), args);
        ASSERT_TRUE(program->up()) << program->errors().toStdString();
        mainWindow = program->waitForWindow(QStringLiteral("KVX Show Control"));
        ASSERT_FALSE(mainWindow.isEmpty()) << program->errors().toStdString();
        ASSERT_TRUE(program->startSession());
        // The whole screen, so that the child windows are seen whole.
        ASSERT_TRUE(program->session("windowsize --sync " + mainWindow + " 1280 1000"));
        ASSERT_TRUE(program->session("windowfocus --sync " + mainWindow));
        ASSERT_TRUE(program->settled());
    }

    // Keys to the focused window, then the program left to finish what they set going.
    void keys(const QByteArray &keys)
    {
        ASSERT_TRUE(program->session("key --delay 60 " + keys));
        ASSERT_TRUE(program->settled());
    }

    void photograph(const QString &title, const QString &file)
    {
        ASSERT_TRUE(program->screenshot(title, file)) << file.toStdString();
        EXPECT_GT(QFileInfo(QStringLiteral(KVX_BINARY_DIR "/screenshots/") + file).size(), 1000);
    }

    void TearDown() override
    {
        if (program) {
            EXPECT_TRUE(program->quit());
            EXPECT_EQ(program->exitCode(), 0);
        }
    }
};

TEST_F(HotCuesXvfb, KeysTypedInTheCueListFireTheButtonsThatCarryThem)
{
    const QString show = temp.filePath(QStringLiteral("show.kvx3"));
    ASSERT_TRUE(writeShow(show));
    if (const QString keep = qEnvironmentVariable("KVX_HOT_CUES_SHOW"); !keep.isEmpty())
        QFile::copy(show, keep); // a copy to run the program on by hand
    launch({ QStringLiteral("show.kvx3") }, true);
    if (HasFatalFailure() || IsSkipped())
        return;
    XvfbProgram &p = *program;

    keys("alt+v h"); // View, Hot Cues
    photograph(QStringLiteral("KVX Show Control"), QStringLiteral("hot_cues_show.png"));
    // The menu key in the window: "Edit Button..." for the selected button (page 1, 0).
    keys("Menu Down Return");
    const QByteArray editor = p.waitForWindow(QStringLiteral("Edit Hot Scene Button"));
    ASSERT_FALSE(editor.isEmpty());
    photograph(QStringLiteral("Edit Hot Scene Button"), QStringLiteral("hot_button_editor_x.png"));
    // On the 1280 x 1024 screen: centred across, and above the middle by half its height.
    const QRect g = p.windowGeometry(editor);
    ASSERT_TRUE(g.isValid());
    EXPECT_NEAR(g.x(), (1280 - g.width()) / 2, 1) << g.x() << "," << g.y();
    EXPECT_NEAR(g.y(), (1024 - 2 * g.height()) / 2, 1) << g.x() << "," << g.y();
    // Closed (it locks the main window's menus while open).
    ASSERT_TRUE(p.session("windowfocus --sync " + editor));
    keys("Escape");
    EXPECT_TRUE(XvfbProgram::waitUntil(
        [&] {
            const auto found
                = p.xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), QStringLiteral("Edit Hot Scene Button") });
            return !found || found->isEmpty(); // xdotool fails when it finds none
        },
        10));
    ASSERT_TRUE(p.session("windowfocus --sync " + mainWindow));

    // Into the cue list (View, Cue List, twice: a second press keeps it in front too); A is
    // carried by cue 2 on page 1 and cue 3 on page 4.
    keys("alt+v c alt+v c");
    keys("a");
    ASSERT_TRUE(
        XvfbProgram::waitUntil([&] { return logLines(p, QStringLiteral("<GO>")).size() >= 2; }, 10))
        << p.log().toStdString() << p.errors().toStdString();
    QStringList goes = logLines(p, QStringLiteral("<GO>"));
    ASSERT_EQ(goes.size(), 2) << p.log().toStdString();
    EXPECT_TRUE(goes[0].endsWith(QStringLiteral("<GO> 2.00  Cue 2 text"))) << goes[0].toStdString();
    EXPECT_TRUE(goes[1].endsWith(QStringLiteral("<GO> 3.00  Cue 3 text"))) << goes[1].toStdString();

    // D: cue 5's events go out (its log line) and no GO; the next GO is cue 4, so the
    // pointer stayed on cue 3.
    keys("d");
    ASSERT_TRUE(XvfbProgram::waitUntil([&] { return !logLines(p, kDataOnlyText).isEmpty(); }, 10))
        << p.log().toStdString();
    EXPECT_EQ(logLines(p, QStringLiteral("<GO>")).size(), 2);
    keys("space");
    ASSERT_TRUE(
        XvfbProgram::waitUntil([&] { return logLines(p, QStringLiteral("<GO>")).size() >= 3; }, 10))
        << p.log().toStdString();
    goes = logLines(p, QStringLiteral("<GO>"));
    EXPECT_TRUE(goes[2].endsWith(QStringLiteral("<GO> 4.00  Cue 4 text"))) << goes[2].toStdString();
    EXPECT_EQ(logLines(p, kDataOnlyText).size(), 1);

    // Cue 5 deleted from the list (the last row; the question answered Yes): Q fires
    // nothing, while B still fires cue 1.
    keys("End");
    keys("alt+c d");
    EXPECT_TRUE(p.errors().contains(QStringLiteral("delete cue 5.00"))) << p.errors().toStdString();
    keys("q b");
    ASSERT_TRUE(
        XvfbProgram::waitUntil([&] { return logLines(p, QStringLiteral("<GO>")).size() >= 4; }, 10))
        << p.log().toStdString();
    goes = logLines(p, QStringLiteral("<GO>"));
    EXPECT_EQ(goes.size(), 4);
    EXPECT_TRUE(goes[3].endsWith(QStringLiteral("<GO> 1.00  Cue 1 text"))) << goes[3].toStdString();
    EXPECT_EQ(logLines(p, kDataOnlyText).size(), 1);

    // Saved: both buttons of cue 5 are cleared and stay Data Only.
    const QDateTime before = QFileInfo(show).lastModified();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // a new modification time
    keys("ctrl+s");
    ASSERT_TRUE(XvfbProgram::waitUntil(
        [&] { return QFileInfo(show).lastModified() > before && QFileInfo(show).size() > 0; }, 20))
        << p.errors().toStdString();
    const QJsonArray buttons = readHotSections(show).value(QStringLiteral("buttons")).toArray();
    ASSERT_EQ(buttons.size(), 126);
    for (const auto &[page, b] : { std::pair { 2, 1 }, std::pair { 5, 7 } }) {
        const QJsonObject r = buttons[page + 6 * b].toObject();
        EXPECT_EQ(r.value(QStringLiteral("cueRef")).toString(), QString()) << page;
        EXPECT_EQ(r.value(QStringLiteral("key")).toString(), QString()) << page;
        EXPECT_EQ(r.value(QStringLiteral("caption")).toString(), QStringLiteral("Unassigned"));
        EXPECT_EQ(r.value(QStringLiteral("dataOnly")).toInt(), -1) << page;
    }
    const QJsonObject kept = buttons[4 + 6 * 0].toObject();
    EXPECT_EQ(kept.value(QStringLiteral("cueRef")).toString(), QStringLiteral("3"));

    // The trigger map (MIDI menu) and "Cue Management" (Cue menu), photographed.
    keys("alt+m t");
    photograph(QStringLiteral("KVX Show Control"), QStringLiteral("cue_trigger_map_x.png"));
    ASSERT_TRUE(p.session("windowfocus --sync " + mainWindow));
    keys("alt+c Down Down Down Down Down Down");
    keys("Return");
    photograph(QStringLiteral("KVX Show Control"), QStringLiteral("cue_management_x.png"));
}

TEST_F(HotCuesXvfb, ANewShowsWindowInTheDarkThemeAndTheCueArrayGrid)
{
    launch({ QStringLiteral("-debugView") }, true);
    if (HasFatalFailure() || IsSkipped())
        return;
    keys("alt+v h");
    photograph(QStringLiteral("KVX Show Control"), QStringLiteral("hot_cues_new_dark.png"));
    // The cue editor of a new cue (View, Cue List pressed twice, as above); from the
    // description back past Cancel and OK to the debug panel's button for the cue array;
    // then Cancel.
    ASSERT_TRUE(program->session("windowfocus --sync " + mainWindow));
    keys("alt+v c alt+v c ctrl+a");
    const QByteArray editor = program->waitForWindow(QStringLiteral("Add/Edit Cue"));
    ASSERT_FALSE(editor.isEmpty());
    ASSERT_TRUE(program->session("windowfocus --sync " + editor));
    keys("shift+Tab shift+Tab shift+Tab shift+Tab space");
    keys("Tab Tab space"); // Cancel
    ASSERT_TRUE(program->session("windowfocus --sync " + mainWindow));
    photograph(QStringLiteral("KVX Show Control"), QStringLiteral("cue_array_diagnostics_x.png"));
}

TEST_F(HotCuesXvfb, ANewShowsWindowInTheLightTheme)
{
    launch({}, false);
    if (HasFatalFailure() || IsSkipped())
        return;
    keys("alt+v h");
    photograph(QStringLiteral("KVX Show Control"), QStringLiteral("hot_cues_new_light.png"));
}

} // namespace
