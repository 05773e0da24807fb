// The audio set-up windows in the running program on a private dummy JACK server, driven by
// key presses and clicks under a virtual display: both windows photographed tab by tab;
// default routings and keyword rules set in "Player Default Routing", OK, the show saved
// and read back by the independent reader, then opened again and OK'd unchanged; two
// players of one name stopping CLOSE; and shows with a damaged routing-group list opened
// with a message, never a hang or a crash.
#include "show/routing_group_list.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include "../audio/engine/engine_test_util.h"
#include "support/program_settings.h"
#include "support/show_buses.h"
#include "support/xvfb_program.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

using namespace kvx;
using namespace kvx::test;

namespace {

// Places in the windows as they come up on the virtual display (window coordinates,
// measured on its screenshots): the buttons, and the first cell and row height of each grid.
constexpr QPoint kClose { 778, 580 };
constexpr QPoint kOk { 383, 538 };
constexpr QPoint kRulesTab { 203, 24 };
constexpr QPoint kAddCondition { 68, 498 };
constexpr QPoint kRoutingGrid { 23, 111 };
constexpr QPoint kRulesGrid { 23, 131 };
constexpr int kRowHeight = 20;
// A show the reader refuses.
constexpr const char *kRefusedFileMessage = "[File Error] Could not open file ";

// The centre of cell (row, column) of a grid whose columns are `widths` wide.
QPoint cellCentre(QPoint origin, std::initializer_list<int> widths, int row, int column)
{
    int x = origin.x();
    int c = 1;
    for (int w : widths) {
        if (c++ == column)
            return { x + w / 2, origin.y() + (row - 1) * kRowHeight + kRowHeight / 2 };
        x += w;
    }
    return origin;
}
QPoint routingCell(int row, int column)
{
    return cellCentre(kRoutingGrid, { 135, 100, 110, 59 }, row, column);
}
QPoint rulesCell(int row, int column)
{
    return cellCentre(kRulesGrid, { 110, 100, 110, 42, 42 }, row, column);
}

// The settings of the run, written through the program's own settings code: driver 1 on
// the test's server, custom player names on.
bool writeSettings(const QString &path)
{
    return writeProgramSettings(path, [](Settings &s) {
        useJack(s);
        s.audio.usePlayerNames = -1;
    });
}

// Four buses, the group "Band", unique player names (or players 12 and 30 both "Kick"),
// a default routing and a rule whose reserved members hold bytes of their own.
ShowData setupShow(bool sameNames)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 4);
    addBandGroup(show);
    for (int p = 1; p <= 64; ++p)
        show.playerNames[std::size_t(p)] = QStringLiteral("Deck %1").arg(p);
    if (sameNames) {
        show.playerNames[12] = QStringLiteral("Kick");
        show.playerNames[30] = QStringLiteral("Kick");
    }
    show.defaultRouting[1].reserved1 = 0x04030201;
    show.defaultRouting[1].reserved2 = 0x0605;
    show.keywordRules.resize(2);
    KeywordRule &drum = show.keywordRules[1];
    drum.keyword = QStringLiteral("drum");
    drum.patch = 2;
    drum.reserved = { 1, 2, 3, 4, 5, 6 };
    return show;
}

QJsonObject readShow(const QString &path)
{
    const auto out = XvfbProgram::runFor(
        QStringLiteral("python3"),
        { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")), path },
        QProcessEnvironment::systemEnvironment(), 60);
    return out ? QJsonDocument::fromJson(*out).object() : QJsonObject();
}

class ProgramAudioSetup : public testing::Test
{
protected:
    JackTestServer server { 8, 256, 48000, "kvxset_" };
    QTemporaryDir temp;
    std::unique_ptr<XvfbProgram> program;
    QByteArray mainWindow;

    QString showPath() const { return temp.path() + QStringLiteral("/show.kvx3"); }

    // The program up on the server with the show, its main window ready for keys.
    void launch()
    {
        if (QStringLiteral(KVX_PROGRAM).isEmpty())
            GTEST_SKIP() << "built without the programs";
        ASSERT_TRUE(server.up());
        ASSERT_TRUE(temp.isValid());
        if (!QFile::exists(temp.path() + QStringLiteral("/settings.ini"))) {
            ASSERT_TRUE(writeSettings(temp.path() + QStringLiteral("/settings.ini")));
        }
        QProcessEnvironment env;
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.qname());
        program = std::make_unique<XvfbProgram>(QStringLiteral(KVX_PROGRAM), temp.path(),
                                                QStringList { QStringLiteral("show.kvx3") }, env);
        ASSERT_TRUE(program->up()) << program->errors().toStdString();
        mainWindow = program->waitForWindow(QStringLiteral("KVX Show Control"));
        ASSERT_FALSE(mainWindow.isEmpty());
        ASSERT_TRUE(program->settled());
        ASSERT_TRUE(program->startSession());
        focusMainWindow();
    }
    // Keys go to the main window from here (no window manager gives it the focus).
    void focusMainWindow() { ASSERT_TRUE(program->session("windowfocus --sync " + mainWindow)); }
    bool stopped() const { return HasFatalFailure() || IsSkipped(); }

    // Groups of keys; each group has taken effect (the program idle again) before the next,
    // so a list's closing does not swallow the keys meant for the grid.
    void keys(std::initializer_list<const char *> groups)
    {
        for (const char *group : groups) {
            ASSERT_TRUE(program->session(QByteArray("key --delay 40 ") + group)) << group;
            program->settled();
        }
    }

    // The Audio menu's item `upPresses` up from its first, chosen by keys; the window
    // titled `title` that it opens.
    QByteArray openFromAudioMenu(int upPresses, const QString &title)
    {
        focusMainWindow();
        QByteArray sequence = "key --delay 60 alt+a";
        for (int i = 0; i < upPresses; ++i)
            sequence += " Up";
        EXPECT_TRUE(program->session(sequence + " Return"));
        return program->waitForWindow(QStringLiteral("^") + title + QStringLiteral("$"));
    }

    // A left click at `at` inside `window`.
    void click(const QByteArray &window, QPoint at)
    {
        ASSERT_TRUE(program->xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"),
                                       QString::fromLatin1(window), QString::number(at.x()),
                                       QString::number(at.y()), QStringLiteral("click"),
                                       QStringLiteral("1") }));
        program->settled();
    }

    void photograph(const QString &title, const QString &file)
    {
        EXPECT_TRUE(program->screenshot(QStringLiteral("^") + title + QStringLiteral("$"), file))
            << file.toStdString();
    }

    bool windowOpen(const QString &title) const
    {
        return !program->waitForWindow(QStringLiteral("^") + title + QStringLiteral("$"), 2)
                    .isEmpty();
    }
};

} // namespace

TEST_F(ProgramAudioSetup, SetupWindowIsPhotographedAndOneNameTwiceStopsClose)
{
    ShowData show = setupShow(true);
    ASSERT_EQ(saveShowFile(show, showPath()), -1);
    launch();
    if (stopped())
        return;
    const QByteArray window = openFromAudioMenu(1, QStringLiteral("Audio Setup"));
    ASSERT_FALSE(window.isEmpty()) << program->errors().toStdString();
    photograph(QStringLiteral("Audio Setup"), QStringLiteral("program_audio_setup_buses.png"));
    keys({ "ctrl+Tab" });
    photograph(QStringLiteral("Audio Setup"), QStringLiteral("program_audio_setup_players.png"));
    keys({ "ctrl+Tab" });
    photograph(QStringLiteral("Audio Setup"), QStringLiteral("program_audio_setup_advanced.png"));

    // CLOSE: players 12 and 30 are both "Kick", so the window stays and nothing is applied.
    const QString before = program->errors();
    click(window, kClose);
    const QString message
        = QStringLiteral("[Player Names] Ensure all Player Names are uniquely identified!");
    EXPECT_TRUE(XvfbProgram::waitUntil([&] { return program->errors().contains(message); }, 20))
        << program->errors().toStdString();
    EXPECT_TRUE(windowOpen(QStringLiteral("Audio Setup")));
    EXPECT_FALSE(program->errors().mid(before.size()).contains(QLatin1String("[Bus")));
    EXPECT_TRUE(program->quit());
}

TEST_F(ProgramAudioSetup, DamagedRoutingGroupListsOpenWithAMessage)
{
    // Groups 1..3 in use in the order 0, 2, 1, 3 until a fault is put in.
    const auto showWithGroups = [] {
        ShowData show = setupShow(false);
        show.routingGroups.resize(1);
        for (int g = 1; g <= 3; ++g) {
            RoutingGroup group = freeRoutingGroup();
            group.inUse = -1;
            group.groupName = QStringLiteral("ZZGROUP%1").arg(g);
            show.routingGroups.push_back(group);
        }
        std::vector<RoutingGroup> &g = show.routingGroups;
        g[0].nextGroup = 2;
        g[2].nextGroup = 1;
        g[1].nextGroup = 3;
        g[3].nextGroup = GROUP_LIST_END;
        g[2].prevGroup = 0;
        g[1].prevGroup = 2;
        g[3].prevGroup = 1;
        return show;
    };
    const struct
    {
        const char *fault;
        std::function<void(ShowData &)> damage;
        std::function<void(QByteArray &)> damageBytes;
        const char *message;
    } cases[] = {
        { "cycle",
          [](ShowData &s) { s.routingGroups[3].nextGroup = 2; },
          {},
          "routing groups of this show were damaged and have been repaired" },
        { "index 150",
          [](ShowData &s) { s.routingGroups[1].nextGroup = 150; },
          {},
          "routing groups of this show were damaged and have been repaired" },
        { "negative name length",
          {},
          [](QByteArray &bytes) {
              const qsizetype at = bytes.indexOf("ZZGROUP2");
              ASSERT_GT(at, 2);
              bytes[at - 2] = char(0xFB); // -5
              bytes[at - 1] = char(0xFF);
          },
          kRefusedFileMessage },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        ShowData show = showWithGroups();
        if (c.damage)
            c.damage(show);
        ASSERT_EQ(saveShowFile(show, showPath()), -1);
        if (c.damageBytes) {
            QFile f(showPath());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            c.damageBytes(bytes);
            ASSERT_TRUE(f.seek(0));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        launch();
        if (stopped())
            return;
        EXPECT_TRUE(program->errors().contains(QLatin1String(c.message)))
            << program->errors().toStdString();
        EXPECT_TRUE(program->quit());
        EXPECT_EQ(program->exitCode(), 0);
        program.reset();
    }
}

TEST_F(ProgramAudioSetup, DefaultRoutingsAndRulesSetInTheWindowAreSavedAndOpenedAgain)
{
    ShowData show = setupShow(false);
    ASSERT_EQ(saveShowFile(show, showPath()), -1);
    launch();
    if (stopped())
        return;
    QByteArray window = openFromAudioMenu(3, QStringLiteral("Player Default Routing"));
    ASSERT_FALSE(window.isEmpty()) << program->errors().toStdString();
    // Player 2: Multi on "Band"; player 4: Mono on output 3 ("Out 2 L"); player 3 fixed by
    // one click. A type or patch list opens on the cell's value; a pick commits it.
    click(window, routingCell(2, 2));
    keys({ "F2", "Down Down", "Return", "Right", "F2", "Down", "Return" });
    click(window, routingCell(4, 2));
    keys({ "F2", "Down", "Return", "Right", "F2", "Down Down", "Return" });
    click(window, routingCell(3, 4));
    photograph(QStringLiteral("Player Default Routing"),
               QStringLiteral("program_player_routing_default.png"));

    // Two more rules after "drum": "vox" on bus 3, "keys" on player 9 only (To alone).
    click(window, kRulesTab);
    click(window, kAddCondition);
    click(window, kAddCondition);
    click(window, rulesCell(2, 1));
    keys({ "F2" });
    ASSERT_TRUE(program->session("type --delay 40 vox"));
    keys({ "Tab", "Right Right", "F2", "Down Down", "Return" });
    click(window, rulesCell(3, 1));
    keys({ "F2" });
    ASSERT_TRUE(program->session("type --delay 40 keys"));
    keys({ "Tab", "Right Right Right Right", "F2", "Down Down Down Down Down Down Down Down Down",
           "Return", "Return" });
    photograph(QStringLiteral("Player Default Routing"),
               QStringLiteral("program_player_routing_rules.png"));
    click(window, kOk);
    ASSERT_FALSE(windowOpen(QStringLiteral("Player Default Routing")));

    // Saved and read by the independent reader.
    const auto saveAndRead = [&] {
        const QDateTime before = QFileInfo(showPath()).lastModified();
        focusMainWindow();
        keys({ "ctrl+s" });
        EXPECT_TRUE(XvfbProgram::waitUntil(
            [&] { return QFileInfo(showPath()).lastModified() != before; }, 20));
        program->settled();
        return readShow(showPath());
    };
    const QJsonObject saved = saveAndRead();
    const QJsonArray routing = saved[u"defaultRouting"].toArray();
    ASSERT_EQ(routing.size(), 65);
    const auto player = [&](int p) {
        return routing[p].toObject();
    };
    EXPECT_EQ(player(1)[u"reserved"].toString(), QStringLiteral("010203040506"));
    EXPECT_EQ(player(2)[u"type"].toInt(), 2);
    EXPECT_EQ(player(2)[u"patch"].toInt(), 1); // the group "Band"
    EXPECT_EQ(player(3)[u"fixed"].toInt(), -1);
    EXPECT_EQ(player(4)[u"type"].toInt(), 1);
    EXPECT_EQ(player(4)[u"patch"].toInt(), 3);
    EXPECT_EQ(player(5)[u"patch"].toInt(), 1);
    const QJsonArray rules = saved[u"keywordRuleRecords"].toArray();
    ASSERT_EQ(rules.size(), 4) << QJsonDocument(saved).toJson().toStdString();
    const struct
    {
        const char *keyword;
        int type, patch, from, to;
        const char *reserved;
    } wanted[] = { { "drum", 0, 2, 0, 0, "010203040506" },
                   { "vox", 0, 3, 0, 0, "000000000000" },
                   { "keys", 0, 1, 9, 9, "000000000000" } };
    for (int k = 1; k <= 3; ++k) {
        const QJsonObject r = rules[k].toObject();
        const auto &w = wanted[k - 1];
        SCOPED_TRACE(w.keyword);
        EXPECT_EQ(r[u"keyword"].toString(), QLatin1String(w.keyword));
        EXPECT_EQ(r[u"type"].toInt(), w.type);
        EXPECT_EQ(r[u"patch"].toInt(), w.patch);
        EXPECT_EQ(r[u"from"].toInt(), w.from);
        EXPECT_EQ(r[u"to"].toInt(), w.to);
        EXPECT_EQ(r[u"reserved"].toString(), QLatin1String(w.reserved));
    }
    EXPECT_TRUE(program->quit());

    // Opened again in a new run, the grids show what was saved: OK without a change writes
    // the same records.
    launch();
    if (stopped())
        return;
    window = openFromAudioMenu(3, QStringLiteral("Player Default Routing"));
    ASSERT_FALSE(window.isEmpty());
    photograph(QStringLiteral("Player Default Routing"),
               QStringLiteral("program_player_routing_reopened.png"));
    click(window, kOk);
    ASSERT_FALSE(windowOpen(QStringLiteral("Player Default Routing")));
    const QJsonObject again = saveAndRead();
    EXPECT_EQ(again[u"defaultRouting"], saved[u"defaultRouting"]);
    EXPECT_EQ(again[u"keywordRuleRecords"], saved[u"keywordRuleRecords"]);
    EXPECT_TRUE(program->quit());
}
