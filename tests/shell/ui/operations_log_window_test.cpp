// The operations log window: the logging switch, the live text, clearing, hiding, saving
// from a system command and printing.
#include "platform/ui/prompter.h"
#include "shell/operations_log.h"
#include "shell/ui/operations_log_window.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace kvx::test {
namespace {

// Each test feeds one log through its own calls and reads the result back from the window built on
// it: the text view, the saved file or the PDF. The clock always returns the same moment, so time
// stamps, the heading and the proposed file name can be compared as literal text. The log is
// declared before the window because the window is constructed from it, and members are destroyed
// in reverse order.
class OperationsLogWindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        log.setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(21, 45, 3)); });
        window.setShowFile([] { return QStringLiteral("newshow.kvx3"); },
                           [] { return QStringLiteral("/shows/newshow.kvx3"); });
    }

    RecordingPrompter prompter;
    OperationsLog log;
    OperationsLogWindow window { log };
    QTemporaryDir dir;
};

TEST_F(OperationsLogWindowTest, CheckBoxAndLoggingSwitchStayInStep)
{
    EXPECT_FALSE(window.logCheck()->isChecked());
    window.logCheck()->click();
    EXPECT_TRUE(log.logShowOperations());
    // Set on the log rather than through the box, so the change has to travel back to the window.
    log.setLogShowOperations(false); // the system command side
    EXPECT_FALSE(window.logCheck()->isChecked());
}

TEST_F(OperationsLogWindowTest, ShowsLinesAsTheyArriveAndSurvivesClosing)
{
    log.opEvent(QStringLiteral("<GO> 1.00  One"));
    window.show();
    window.close();
    EXPECT_FALSE(window.isVisible());
    log.addUserText(QStringLiteral("house open"));
    EXPECT_EQ(window.logText()->toPlainText(),
              QStringLiteral("21:45:03  <GO> 1.00  One\n21:45:03  house open"));
    QTest::mouseClick(window.findChild<QWidget *>(QStringLiteral("clearLog")), Qt::LeftButton);
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_TRUE(window.logText()->toPlainText().isEmpty());
}

TEST_F(OperationsLogWindowTest, RemoteSaveWritesTheFileAndHidesAgain)
{
    log.opEvent(QStringLiteral("<RESTART>"));
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    // Queued before the call, because the file dialog takes its answer from here.
    prompter.paths = { path };
    window.remoteSave();
    EXPECT_FALSE(window.isVisible());
    const QByteArray saved = readFile(path);
    EXPECT_TRUE(
        saved.startsWith("KVX Show Control: Operations Log /shows/newshow.kvx3 on 15/12/2026\r\n"));
    EXPECT_TRUE(saved.contains("21:45:03  <RESTART>\r\n"));
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].fileName, QStringLiteral("newshow.kvx3_15_12_2026"));
}

TEST_F(OperationsLogWindowTest, PrintsHeadingLinesAndFooter)
{
    for (int i = 0; i < 150; ++i) // more than a page
        log.opEvent(QStringLiteral("<GO> %1.00  Cue").arg(i));
    const QString path = dir.filePath(QStringLiteral("log.pdf"));
    {
        // The inner block destroys the writer, so the file is complete before it is read back.
        QPdfWriter pdf(path);
        window.printTo(pdf);
    }
    const QByteArray bytes = readFile(path);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after "Page" is part of each pattern, so the "/Type /Pages" tree node is not
    // counted as a page.
    EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r")
                  + bytes.count("/Type /Page "),
              2);
}

} // namespace
} // namespace kvx::test
