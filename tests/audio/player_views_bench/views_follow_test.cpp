// The windows that show the selected cue or its players follow the operator: another cue
// selected by a click or the arrow keys, an entry dropped or dragged in the player overview,
// the show saved under another name. Opening the overview selects no player of its own: only
// the operator's choice of a row shows a player in the player editor.
#include "support/program_bench.h"

#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/live_mixer_wiring.h"
#include "app/wiring/player_editor_wiring.h"
#include "app/wiring/player_overview_wiring.h"
#include "app/wiring/routing_mixer_wiring.h"
#include "audio/editor/player_editor.h"
#include "audio/live_mixer/live_mixer.h"
#include "audio/overview/ds_list_view_settings.h"
#include "audio/overview/ui/player_overview_window.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "cuelist/cue_list.h"
#include "cuelist/ui/cue_list_window.h"
#include "shell/shell_state.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace kvx::test {
namespace {

// What a window shows: its caption, its labels and boxes, and every cell of its lists.
QStringList textsOf(const QWidget *w)
{
    QStringList out { w->windowTitle() };
    for (const QWidget *c : w->findChildren<QWidget *>()) {
        if (!c->isVisible())
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(c))
            out << label->text();
        else if (const auto *line = qobject_cast<const QLineEdit *>(c))
            out << line->text();
        else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(c))
            out << plain->toPlainText();
        else if (const auto *view = qobject_cast<const QAbstractItemView *>(c)) {
            const QAbstractItemModel *m = view->model();
            for (int r = 0; m && r < m->rowCount(); ++r)
                for (int col = 0; col < m->columnCount(); ++col)
                    out << m->index(r, col).data().toString();
        }
    }
    out.removeAll(QString());
    return out;
}

QString fileOf(int cue)
{
    return QStringLiteral("cue%1file.wav").arg(cue);
}

struct ViewsFollow : ProgramBench
{
    // Cues 1.00 and 2.00, each with its notes and its own file on player 1; the overview
    // lists every visibility group, as the program saves a show.
    static ShowData twoCues()
    {
        ShowData show = benchShow(1);
        DsListViewSettings &view = show.dsListViewSettings;
        view.group1 = view.group2 = view.group3 = view.group4 = -1;
        chainCues(show, 2);
        for (int cue : { 1, 2 }) {
            PlayerEntry &e = addAudioCue(show, cue, tone(fileOf(cue), 2.0));
            e.routingType = 2; // multi-routed, so that the routing mixer shows it
            e.levels.fill(-100.f);
            e.level() = 0.f;
            e.levels[1] = 0.f;
            show.cueArray[size_t(cue)].notes = QStringLiteral("notes of cue %1").arg(cue);
        }
        return show;
    }

    static PlayerOverviewWindow *overview() { return playerOverviewWindow(); }

    static QPoint overviewRow(int player)
    {
        QTableView *grid = overview()->upperGrid();
        return grid->visualRect(grid->model()->index(player - 1, 2)).center();
    }

    static void mouse(QWidget *w, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, {});
        QCoreApplication::sendEvent(w, &e);
    }

    // The cue list's row of `cue` clicked.
    static void clickCue(int cue)
    {
        QTableView *list = cueListWindow().listView();
        const int row = showData().cueArray.at(size_t(cue)).listRow - 1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 1)).center());
        QCoreApplication::processEvents();
    }
};

// Shift+F6 opens the overview and nothing else; a row clicked, then the arrow key, shows
// that row's player in the player editor.
TEST_F(ViewsFollow, TheOverviewOpensAloneAndTheOperatorsRowPicksThePlayer)
{
    ASSERT_TRUE(openShow(twoCues()));
    ASSERT_TRUE(press(cueListView(), "Shift+F6"));
    ASSERT_TRUE(overview() && overview()->isVisible());
    // The keyboard focus goes into the grid as the window is activated or tabbed into: Qt
    // gives the grid a current row, which selects nothing.
    overview()->upperGrid()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(showData().workspaceLayout.wavPlayer.visible, 0);
    EXPECT_TRUE(openWindows().filter(QStringLiteral("WavPlayer - ")).isEmpty())
        << openWindows().join(", ").toStdString();

    QWidget *grid = overview()->upperGrid()->viewport();
    mouse(grid, QEvent::MouseButtonPress, overviewRow(3));
    mouse(grid, QEvent::MouseButtonRelease, overviewRow(3));
    QCoreApplication::processEvents();
    ASSERT_NE(showData().workspaceLayout.wavPlayer.visible, 0);
    EXPECT_EQ(playerEditor().shownPlayer(), 3);
    ASSERT_TRUE(press(overview()->upperGrid(), "Down"));
    EXPECT_EQ(playerEditor().shownPlayer(), 4);
}

TEST_F(ViewsFollow, EveryViewOfTheSelectedCueFollowsTheSelection)
{
    ASSERT_TRUE(openShow(twoCues()));
    for (const char *open : { "mnuComments", "mnuDsplayer", "mnuDslist", "mnuDSMixer", "mnuMidiSeq",
                              "mnuControl", "mnuShowControl", "mnuSerial", "mnuSysCommand" })
        ASSERT_TRUE(command(QLatin1String(open))) << open;
    QWidget *editor = window(QStringLiteral("wavPlayer"));
    editor->findChild<QSpinBox *>()->setValue(1);
    QTest::mouseClick(editor->findChild<QToolButton *>(QStringLiteral("multiEdit")),
                      Qt::LeftButton);
    ASSERT_TRUE(routingMixer().isOpen());

    // Each window: what it shows of cue `cue`.
    const auto shows = [](const char *name, std::function<QStringList(int cue)> expected) {
        return std::make_pair(name, expected);
    };
    const auto number = [](int cue) {
        return QStringLiteral("%1.00").arg(cue);
    };
    const std::pair<const char *, std::function<QStringList(int)>> views[] = {
        shows("Comments",
              [&](int c) {
                  return QStringList { "Notepad - Cue " + number(c) + " Page: ",
                                       QStringLiteral("notes of cue %1").arg(c) };
              }),
        shows("wavPlayer", [](int c) { return QStringList { fileOf(c) }; }),
        shows("dslist",
              [&](int c) {
                  return QStringList { "WavPlayer File Overview - Cue " + number(c), fileOf(c) };
              }),
        shows("routingMixer",
              [&](int c) {
                  return QStringList { "WavPlayer Routing Mixer: Cue " + number(c)
                                       + " - <No Group>" };
              }),
        shows("midiSeq",
              [&](int c) { return QStringList { "MIDI Sequence Players - Cue " + number(c) }; }),
        shows("MIDIControl", [&](int c) { return QStringList { number(c) }; }),
        shows("MSC", [&](int c) { return QStringList { number(c) }; }),
        shows("serial", [&](int c) { return QStringList { number(c) }; }),
        shows("sysCommand", [&](int c) { return QStringList { number(c) }; }),
        shows("clist", [&](int c) { return QStringList { number(c) }; }), // "Selected Cue:"
    };
    const auto check = [&](int cue) {
        for (const auto &[name, expected] : views) {
            QWidget *w = window(QLatin1String(name));
            ASSERT_TRUE(w) << name;
            QStringList shown = textsOf(w);
            if (QWidget *frame = w->parentWidget(); frame && !w->isWindow())
                shown << frame->windowTitle();
            for (const QString &text : expected(cue))
                EXPECT_TRUE(shown.contains(text))
                    << name << " shows no \"" << text.toStdString() << "\" for cue " << cue << ": "
                    << shown.join(QStringLiteral(" | ")).left(400).toStdString();
        }
        // The live mixer's strip 1 stands for the selected cue's entry.
        EXPECT_EQ(liveMixer().strip(1).fileText, fileOf(cue));
        EXPECT_EQ(routingMixer().fileLabel(), fileOf(cue));
    };

    const struct Way
    {
        const char *how;
        std::function<void(int cue)> select;
    } ways[] = {
        { "a click on its row",
          [](int cue) {
              clickCue(cue);
          } },
        { "the arrow keys",
          [](int cue) {
              ASSERT_TRUE(
                  press(cueListView(), cue > clist().state().selectedCueIndex ? "Down" : "Up"));
          } },
    };
    for (const Way &way : ways) {
        for (int cue : { 2, 1 }) {
            SCOPED_TRACE(testing::Message() << "cue " << cue << " selected by " << way.how);
            way.select(cue);
            ASSERT_EQ(clist().state().selectedCueIndex, cue);
            check(cue);
        }
    }
}

// The entries the overview changes, and the show's name, show wherever they are shown.
TEST_F(ViewsFollow, EveryViewFollowsAChangeOfTheData)
{
    ASSERT_TRUE(openShow(twoCues()));
    ASSERT_TRUE(command(QStringLiteral("mnuDSMixer")));
    ASSERT_TRUE(command(QStringLiteral("mnuDsplayer")));
    ASSERT_TRUE(command(QStringLiteral("mnuDslist")));
    const QString dropped = tone(QStringLiteral("dropped.wav"), 2.0);
    QWidget *grid = overview()->upperGrid()->viewport();

    const auto rowText = [](int player) {
        return overview()->upperGrid()->model()->index(player - 1, 2).data().toString();
    };
    const auto editorShows = [](int player, const QString &file) -> testing::AssertionResult {
        const QStringList shown = textsOf(window(QStringLiteral("wavPlayer")));
        if (playerEditor().shownPlayer() == player && shown.contains(file))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
            << "the player editor shows player " << playerEditor().shownPlayer() << ": "
            << shown.join(QStringLiteral(" | ")).left(300).toStdString();
    };

    // A file dropped from the file manager on the row of player 3.
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(dropped) });
    for (const QEvent::Type type : { QEvent::DragEnter, QEvent::DragMove }) {
        QDragMoveEvent e(overviewRow(3), Qt::CopyAction, &files, Qt::LeftButton, {}, type);
        QCoreApplication::sendEvent(grid, &e);
    }
    QDropEvent drop(QPointF(overviewRow(3)), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid, &drop);
    QCoreApplication::processEvents();
    EXPECT_EQ(rowText(3), "dropped.wav");
    EXPECT_TRUE(editorShows(3, QStringLiteral("dropped.wav")));
    EXPECT_EQ(liveMixer().strip(3).fileText, "dropped.wav");

    // Player 1's entry dragged onto the row of player 4.
    mouse(grid, QEvent::MouseButtonPress, overviewRow(1));
    mouse(grid, QEvent::MouseMove, overviewRow(4));
    mouse(grid, QEvent::MouseButtonRelease, overviewRow(4));
    QCoreApplication::processEvents();
    EXPECT_EQ(rowText(1), "");
    EXPECT_EQ(rowText(4), fileOf(1));
    EXPECT_TRUE(editorShows(4, fileOf(1)));
    EXPECT_EQ(liveMixer().strip(4).fileText, fileOf(1));
    EXPECT_NE(liveMixer().strip(1).fileText, fileOf(1));

    // Saved under another name: the cue list's name and "File Modified:" boxes say so.
    const QString renamed = path(QStringLiteral("renamed.kvx3"));
    const std::array<QString, 5> recent = settings().general.recent;
    prompter().choosePath(QStringLiteral("Save Show As..."), renamed);
    ASSERT_TRUE(command(QStringLiteral("mnuSaveas")));
    settings().general.recent = recent; // the save put the new name in the recent list
    KVX().recentlistupdate(false);
    ASSERT_EQ(shellState().showFilePath, renamed);
    EXPECT_EQ(cueListWindow().showNameBox()->text(), "renamed.kvx3");
    EXPECT_EQ(cueListWindow().lastSaveBox()->text(),
              QFileInfo(renamed).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

} // namespace
} // namespace kvx::test
