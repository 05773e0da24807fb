// The real start-up with a show named on the command line, as a new user starts it: the
// cue list is on screen at once with the show's running order, the header cue current and
// the first cue the next GO fires highlighted.
#include "app/wiring/application_startup.h"
#include "app/wiring/cue_list_wiring.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/ui/cue_list_window.h"
#include "cuelist/ui/cue_notes_window.h"
#include "cuelist/ui/transport_panel.h"
#include "shell/command_line.h"
#include "shell/operations_log.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include "support/screenshot.h"
#include "twenty_cue_show.h"
#include "widgets/pk_button_mod.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace kvx::test {
namespace {

TEST(ShowAtStart, TheCueListShowsTheOpenedShowAtOnce)
{
    QTemporaryDir dir;
    const QString show = dir.filePath(QStringLiteral("show.kvx3"));
    ASSERT_TRUE(makeTwentyCueShow(show));
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());

    ApplicationStartup startup;
    bool finished = false;
    QObject::connect(&startup, &ApplicationStartup::finished, [&finished] { finished = true; });
    ASSERT_TRUE(startup.start(commandLineText({ show }), dir.path()));
    ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished; }, 30000));

    ASSERT_TRUE(cueListWindowExists());
    CueListWindow &window = cueListWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(cueListRows().rowCount(), 21);
    EXPECT_EQ(cueListRows().cell(2, CueListModel::Description),
              QStringLiteral("House lights to half"));
    EXPECT_EQ(cueListRows().cell(1, CueListModel::Marker), QStringLiteral(">"));
    EXPECT_EQ(window.showNameBox()->text(), QStringLiteral("show.kvx3"));
    if (settings().general.showNextCue != 0)
        EXPECT_EQ(window.listView()->selectionModel()->selectedRows().value(0).row(), 1);

    // Closed during the show it only hides; GO from the menu still works and the top of
    // the show brings it back.
    MainWindow &main = KVX();
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(main.isTicked(QStringLiteral("mnuCuelist")));
    EXPECT_FALSE(main.menuAction(QStringLiteral("mnuCue"))->isEnabled());
    main.click(QStringLiteral("mnuSendcue"));
    EXPECT_EQ(clist().state().currentCueIndex, 1);
    main.click(QStringLiteral("mnuRestart"));
    EXPECT_EQ(clist().state().currentCueIndex, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(main.isTicked(QStringLiteral("mnuCuelist")));
    EXPECT_TRUE(main.menuAction(QStringLiteral("mnuCue"))->isEnabled());
    // Its menu item brings it forward, however often it is pressed; it never hides it.
    for (int press = 0; press < 2; ++press) {
        main.click(QStringLiteral("mnuCuelist"));
        EXPECT_TRUE(window.isVisible()) << press;
        EXPECT_TRUE(main.isTicked(QStringLiteral("mnuCuelist"))) << press;
        EXPECT_TRUE(main.menuAction(QStringLiteral("mnuCue"))->isEnabled()) << press;
    }

    // Stop Current Action, from the Tools menu and the toolbar, is the list's Escape stop.
    OperationsLog &log = operationsLog();
    const bool logged = log.logShowOperations();
    log.setLogShowOperations(true);
    for (const bool fromToolbar : { false, true }) {
        const qsizetype before = log.lines().size();
        if (fromToolbar)
            main.toolbarButtonClick(QStringLiteral("STOP"));
        else
            main.click(QStringLiteral("mnuStopCurrent"));
        ASSERT_EQ(log.lines().size(), before + 1) << fromToolbar;
        EXPECT_TRUE(log.lines().last().endsWith(QStringLiteral("<STOP PLAYBACK/ALL NOTES OFF>")))
            << log.lines().last().toStdString();
    }
    log.setLogShowOperations(logged);

    // The windows open at sizes that show all they hold: the list's values, the transport
    // panel's buttons and the notepad (its layout record here holds random values).
    for (QLineEdit *box : { window.currentCueBox(), window.selectedCueBox(), window.linkTimeBox(),
                            window.showNameBox() })
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()),
                  box->contentsRect().width() - 8)
            << box->text().toStdString();
    saveScreenshot(*window.parentWidget(), QStringLiteral("cuelist_at_start.png"));
    TransportPanel &transport = transportPanel();
    if (!transport.parentWidget()->isVisible())
        main.click(QStringLiteral("mnuTransport"));
    ASSERT_TRUE(transport.isVisible());
    // The panel lies whole inside its frame, and every button whole inside the panel.
    EXPECT_TRUE(transport.parentWidget()->rect().contains(transport.geometry()));
    for (int i = 1; i <= 6; ++i) {
        const QWidget *b = transport.button(i);
        EXPECT_TRUE(transport.rect().contains(QRect(b->mapTo(&transport, QPoint()), b->size())))
            << i;
    }
    EXPECT_GE(transport.width(), transport.minimumSizeHint().width());
    saveScreenshot(*transport.parentWidget(), QStringLiteral("transport_panel.png"));
    if (!notesWindowExists() || !notesWindow().isVisible())
        main.click(QStringLiteral("mnuComments"));
    ASSERT_TRUE(notesWindow().isVisible());
    EXPECT_GE(notesWindow().width(), 150);
    EXPECT_GE(notesWindow().height(), 60);
    saveScreenshot(*notesWindow().parentWidget(), QStringLiteral("notepad.png"));

    // At shut-down the windows leave the layout and the notepad's size is kept in twips.
    CueNotesWindow &notes = notesWindow();
    notes.parentWidget()->resize(300, 200);
    unloadCueListWindows();
    const WorkspaceLayout &ws = showData().workspaceLayout;
    EXPECT_EQ(ws.clist.loaded, 0);
    EXPECT_EQ(ws.Comments.visible, 0);
    EXPECT_EQ(ws.Comments.width, 300 * 1440 / notes.logicalDpiX());
    EXPECT_EQ(ws.Comments.height, 200 * 1440 / notes.logicalDpiX());
}

} // namespace
} // namespace kvx::test
