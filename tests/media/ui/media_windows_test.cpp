// The media windows offscreen: the scan window closes itself after a clean check and
// stays for an answer otherwise; the media manager lists, switches views and prints to a
// PDF that pdftotext reads back.
#include "../media_scan_fixture.h"
#include "audio/engine/audio_file_check.h"
#include "audio/setup/media_scan_engine.h"
#include "media/media_actions.h"
#include "media/media_list.h"
#include "media/ui/media_manager_window.h"
#include "media/ui/media_options_tabs.h"
#include "media/ui/media_scan_window.h"
#include "media/ui/scan_log_view.h"
#include "support/pixel_contrast.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace kvx::test {
namespace {

struct MediaWindowsTest : ::testing::Test, MediaScanFixture
{
    // The light theme's palette, or the dark one as the main window sets it.
    static QPalette themePalette(const QPalette &light, bool dark)
    {
        QPalette p = light;
        if (dark) {
            p.setColor(QPalette::Window, QColor(48, 48, 48));
            p.setColor(QPalette::Base, QColor(48, 48, 48).darker(130));
            p.setColor(QPalette::Text, QColor(224, 224, 224));
        }
        return p;
    }

    void SetUp() override
    {
        if (!haveProgram(QStringLiteral("sox")))
            GTEST_SKIP() << "sox is not installed";
        MediaScanWindow::setCloseDelayMs(10);
        MediaScanWindow::setUnattended(false); // the test answers as the operator
    }
    void TearDown() override
    {
        MediaScanWindow::setCloseDelayMs(2000);
        MediaScanWindow::setUnattended(true);
    }
};

TEST_F(MediaWindowsTest, ScanWindowClosesItselfAfterACleanCheck)
{
    const int one = addCue("1.00");
    put(one, 1, tone("a.wav"));
    put(one, 2, path("b.wav"));
    tone("sub/b.wav");
    QStringList shown;
    // The window is modal: look at its list just before it goes.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (auto *list = qApp->activeModalWidget()
                ? qApp->activeModalWidget()->findChild<ScanLogView *>("checkedlist")
                : nullptr)
            shown = list->lines();
    });
    probe.start(1);
    MediaScanWindow::scanShow(scan, true, path("show.kvx3"));
    EXPECT_EQ(scan.state(), MediaScan::State::DoneClean);
    EXPECT_EQ(shown, QStringList({ path("a.wav") + "[OK]", path("sub/b.wav") + " [FIXED]" }));
}

TEST_F(MediaWindowsTest, ScanWindowWaitsForAnAnswer)
{
    put(addCue("1.00"), 1, path("gone.wav"));
    QTimer answer;
    answer.setSingleShot(true);
    int prompts = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (scan.state() == MediaScan::State::Prompt) {
            ++prompts;
            scan.ignoreClicked();
        } else if (scan.state() == MediaScan::State::DoneErrors) {
            scan.searchClicked(); // "OK"
            return;
        }
        answer.start(5);
    });
    answer.start(5);
    MediaScanWindow::scanShow(scan, false, path("show.kvx3"));
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(scan.state(), MediaScan::State::Closed);
}

// Cancel is live while the walk runs (the other answers are not), and Yes closes the
// window with the walk half done.
TEST_F(MediaWindowsTest, ScanWindowCancelsWhileTheWalkRuns)
{
    for (int c = 1; c <= 3; ++c)
        put(addCue(QString::number(c)), 1, tone(QStringLiteral("t%1.wav").arg(c)));
    prompter.answers = { PromptAnswer::Yes, PromptAnswer::Ok };
    MediaScanServices services
        = engineMediaScanServices(show, kShowPlayers, [this] { return systemRate; });
    MediaScan *walking = nullptr;
    QStringList enabledWhileWalking;
    services.processEvents = [&] {
        QCoreApplication::processEvents();
        auto *window = qApp->activeModalWidget();
        if (!window || walking->state() != MediaScan::State::Walking)
            return;
        for (QPushButton *b : window->findChildren<QPushButton *>())
            if (b->isEnabled())
                enabledWhileWalking << b->text();
        if (auto *cancel = window->findChild<QPushButton *>("Cancel");
            cancel && cancel->isEnabled())
            cancel->click();
    };
    MediaScan check(show, kShowPlayers, services);
    walking = &check;
    MediaScanWindow::setStartDelayMs(10);
    MediaScanWindow::scanShow(check, false, path("show.kvx3"));
    MediaScanWindow::setStartDelayMs(200);
    EXPECT_EQ(enabledWhileWalking, QStringList({ "&Cancel Integrity Check" }));
    EXPECT_EQ(check.state(), MediaScan::State::Closed);
    EXPECT_LT(check.logCount(), 3);
}

TEST_F(MediaWindowsTest, ManagerListsAndPrints)
{
    const QString shared = tone("m/shared.wav", 48000, 1.0);
    for (const char *n : { "1", "2", "3" })
        put(addCue(n), 1, shared);
    const int four = addCue("4");
    put(four, 1, tone("m/low.wav", 44100, 1.0));
    put(four, 2, path("m/missing.wav"));
    MediaList list(show, kShowPlayers,
                   { &AudioFileCheck::audioFileRate, [this] { return systemRate; }, {} });
    MediaManagerWindow window(list);
    window.showFileName = [] {
        return QStringLiteral("tour.kvx3");
    };
    window.refresh_Click();
    QTreeWidget *view = window.listView();
    ASSERT_EQ(view->topLevelItemCount(), 5);
    EXPECT_EQ(window.filesInUseText(), "Total Media Files in Use: 3");
    // Red (as deep as reads on the list) for what is wrong.
    const auto red = [view](int row, int column) {
        const QColor c = view->topLevelItem(row)->foreground(column).color();
        return c.hslHue() == 0 && c.hslSaturation() == 255;
    };
    EXPECT_TRUE(red(3, 3));
    EXPECT_FALSE(red(3, 1));
    EXPECT_EQ(view->topLevelItem(4)->text(1), path("m/missing.wav"));
    EXPECT_EQ(view->topLevelItem(4)->text(2), "????");
    EXPECT_TRUE(red(4, 1));

    window.filesOnly_Click();
    EXPECT_EQ(view->headerItem()->text(0), QString());
    EXPECT_EQ(view->topLevelItemCount(), 3);
    window.refresh_Click();
    EXPECT_EQ(view->headerItem()->text(0), "Cue");

    if (!haveProgram(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "pdftotext is not installed";
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("list.pdf"));
    ASSERT_TRUE(window.PrintListView(printer));
    QByteArray text;
    ASSERT_TRUE(runProgram("pdftotext", { "-layout", path("list.pdf"), "-" }, &text));
    const QString page = QString::fromUtf8(text);
    EXPECT_TRUE(page.contains("Media Files In Use for tour.kvx3")) << page.toStdString();
    EXPECT_TRUE(page.contains(QString(59, '_')));
    EXPECT_FALSE(page.contains(QString(60, '_')));
    EXPECT_TRUE(page.contains("Generated by QRN Electronics KVX Show Control on "));
    EXPECT_TRUE(page.contains("Total Media Files in Use: 3"));
    // The missing file's row: its size and rate unknown. (Its path is cut at the column's
    // width, which follows the list's font, so the path itself is checked on the list above.)
    EXPECT_TRUE(page.contains(QStringLiteral("????"))) << page.toStdString();
}

// The media folder box: black, or red for a folder that is not there; on the faces of either
// theme its text reads.
TEST_F(MediaWindowsTest, MediaFolderTextReadsInEitherTheme)
{
    MediaList list(show, kShowPlayers, { {}, [this] { return systemRate; }, {} });
    MediaActions actions(show, kShowPlayers, engineMediaCopyServices(), MediaActionHost {});
    const QPalette light = QApplication::palette();
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(themePalette(light, dark));
        for (const QString &folder : { QString(), path("gone") }) {
            show.mediaLocation = folder;
            MediaManagerWindow window(list);
            window.attachOptions(show, actions, 48000);
            window.show();
            QLineEdit *box = window.options()->mediaLocationText();
            for (int i = 0; i < window.tabs()->count(); ++i)
                if (window.tabs()->widget(i)->isAncestorOf(box))
                    window.tabs()->setCurrentIndex(i);
            const QColor text = box->palette().color(QPalette::Text);
            if (folder.isEmpty() && !dark)
                EXPECT_EQ(text, QColor(0, 0, 0));
            if (!folder.isEmpty())
                EXPECT_EQ(text.hslHue(), 0) << "red";
            EXPECT_EQ(unreadableTexts(box), QStringList());
        }
    }
    QApplication::setPalette(light);
}

// "Update Media Folder" from its tab: the copy runs on the worker while the window waits,
// the entries follow, and OK stores the boxes into the show's media settings.
TEST_F(MediaWindowsTest, UpdateMediaFolderFromTheWindow)
{
    const int one = addCue("1");
    put(one, 1, tone("src/a.wav"));
    show.mediaLocation = path("media");
    QDir().mkpath(show.mediaLocation);
    show.showMediaSettings.updateCuesOnCopy = -1;
    MediaList list(show, kShowPlayers,
                   { &AudioFileCheck::audioFileRate, [this] { return systemRate; }, {} });
    MediaManagerWindow window(list);
    MediaActionHost host;
    host.runJob = [&window](MediaCopy &job, const QString &status) {
        window.options()->runJob(job, status);
    };
    host.listChanged = [&window] {
        window.refresh_Click();
    };
    MediaActions actions(show, kShowPlayers, engineMediaCopyServices(), host);
    window.attachOptions(show, actions, 48000);
    EXPECT_EQ(window.tabs()->count(), 3);
    EXPECT_EQ(window.options()->mediaLocationText()->text(), path("media"));
    window.refresh_Click();
    window.options()->updateFolder_Click();
    EXPECT_FALSE(window.options()->copyRunning());
    EXPECT_EQ(entry(one, 1).filePath, path("media/a.wav"));
    EXPECT_EQ(window.listView()->topLevelItem(0)->text(1), path("media/a.wav"));

    show.mediaExportSettings.overwriteOnExport = -1;
    window.options()->loadMediaOptions(48000);
    for (QCheckBox *box : window.findChildren<QCheckBox *>())
        if (box->text() == "Overwrite existing files" && box->isChecked())
            box->setChecked(false);
    window.options()->storeMediaOptions();
    EXPECT_EQ(show.mediaExportSettings.overwriteOnExport, 0);
}

// The export-rule grid: the rule menu opens on a press in "Export Rule" of a cue's row only,
// never on the header cue's row or in another column; its rule goes to every selected row
// and its cue. With the header cue alone a press only clears the selection.
TEST_F(MediaWindowsTest, TheRuleMenuOpensOnlyOverACuesExportRule)
{
    for (const char *n : { "1.00", "2.00", "3.00" })
        addCue(n, false);
    show.mediaExportSettings.exportUseRules = -1;
    MediaList list(show, kShowPlayers, { {}, [this] { return systemRate; }, {} });
    MediaActions actions(show, kShowPlayers, engineMediaCopyServices(), MediaActionHost {});
    MediaManagerWindow window(list);
    window.attachOptions(show, actions, 48000);
    window.show();
    window.tabs()->setCurrentWidget(window.options()->exportTab());
    QTableWidget *grid = window.options()->ruleGrid();
    ASSERT_EQ(grid->objectName(), QStringLiteral("grdCuelist"));
    ASSERT_EQ(grid->rowCount(), 4);
    ASSERT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Export Rule"));

    // A press on (row, column) with `button`; the menu that opens, if any, gets `choice`
    // ("" closes it). Returns the menu's items, empty when none opened.
    const auto press = [grid](int row, int column, Qt::MouseButton button, const QString &choice,
                              Qt::KeyboardModifiers keys = {}) {
        QStringList items;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            watch.stop();
            QAction *chosen = nullptr;
            for (QAction *a : menu->actions()) {
                items << a->text();
                if (!choice.isEmpty() && a->text() == choice)
                    chosen = a;
            }
            if (chosen) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        watch.start(5);
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mousePress(grid->viewport(), button, keys, cell.center());
        QTest::mouseRelease(grid->viewport(), button, keys, cell.center());
        QCoreApplication::processEvents();
        return items;
    };

    EXPECT_TRUE(press(0, 2, Qt::RightButton, {}).isEmpty()); // the header cue
    EXPECT_TRUE(press(1, 1, Qt::RightButton, {}).isEmpty()); // "Description"
    EXPECT_TRUE(press(2, 0, Qt::LeftButton, {}).isEmpty()); // "Cue"
    const QStringList menu = press(1, 2, Qt::RightButton, {});
    ASSERT_EQ(menu.size(), 13);
    EXPECT_EQ(menu[0], QStringLiteral("Export Rule"));
    EXPECT_EQ(menu[1], QStringLiteral("Show\\"));
    EXPECT_EQ(menu[12], QStringLiteral("Show\\Custom 4\\Cue Description\\"));

    // Rows 1 and 3 selected, then the rule chosen over row 3's "Export Rule".
    press(1, 0, Qt::LeftButton, {});
    press(3, 2, Qt::LeftButton, QStringLiteral("Show\\Cue Number\\"), Qt::ControlModifier);
    for (int row : { 1, 3 }) {
        EXPECT_EQ(grid->item(row, 2)->text(), QStringLiteral("Show\\Cue Number\\")) << row;
        EXPECT_EQ(show.cueArray[size_t(grid->item(row, 3)->text().toInt())].exportRule, 3);
    }
    EXPECT_EQ(grid->item(2, 2)->text(), QStringLiteral("Show\\"));
    EXPECT_EQ(show.cueArray[size_t(grid->item(0, 3)->text().toInt())].exportRule, 0);
    EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty());
    saveScreenshot(window, QStringLiteral("media_export_rules.png"));

    // Grid lines of mid grey between the cells, every second row shaded.
    const QImage picture = grid->viewport()->grab().toImage();
    const QRect first = grid->visualRect(grid->model()->index(0, 1));
    const QRect second = grid->visualRect(grid->model()->index(1, 1));
    EXPECT_EQ(picture.pixelColor(first.center().x(), first.bottom() + 1), QColor(128, 128, 128));
    EXPECT_EQ(faceColourIn(picture, second.adjusted(2, 2, -2, -2)), QColor(224, 224, 224));

    // With the header cue alone nothing opens and the selection goes.
    show.cueArray.resize(1);
    show.cueArray[0].nextCue = NO_NEXT_CUE;
    window.options()->fillRuleGrid();
    grid->selectRow(0);
    EXPECT_TRUE(press(0, 2, Qt::RightButton, {}).isEmpty());
    EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty());
}

// The grid's text reads on its plain and its shaded rows in either theme.
TEST_F(MediaWindowsTest, TheRuleGridReadsInEitherTheme)
{
    for (const char *n : { "1.00", "2.00", "3.00" })
        addCue(n, false);
    for (CueRecord &c : show.cueArray)
        c.description = QStringLiteral("Thunder and lightning");
    show.mediaExportSettings.exportUseRules = -1;
    MediaList list(show, kShowPlayers, { {}, [this] { return systemRate; }, {} });
    MediaActions actions(show, kShowPlayers, engineMediaCopyServices(), MediaActionHost {});
    const QPalette light = QApplication::palette();
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QPalette p = themePalette(light, dark);
        if (dark) // a shading left for light faces
            p.setColor(QPalette::AlternateBase, QColor(224, 224, 224));
        QApplication::setPalette(p);
        MediaManagerWindow window(list);
        window.attachOptions(show, actions, 48000);
        window.show();
        window.tabs()->setCurrentWidget(window.options()->exportTab());
        QTableWidget *grid = window.options()->ruleGrid();
        const QImage picture = grid->viewport()->grab().toImage();
        for (int row = 0; row < 4; ++row) {
            const QRect cell
                = grid->visualRect(grid->model()->index(row, 1)).adjusted(2, 2, -2, -2);
            EXPECT_GE(textContrastIn(picture, cell), 5.0) << row;
        }
    }
    QApplication::setPalette(light);
}

} // namespace
} // namespace kvx::test
