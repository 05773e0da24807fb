// Tracing the boxes (KVX_TRACE_PROMPTS) only reports them: the integrity check of an opened
// show still leaves its questions to the operator, and answers them itself only in a
// headless run.
#include "support/program_bench.h"

#include "app/wiring/media_wiring.h"
#include "media/media_scan.h"
#include "platform/ui/qt/tracing_prompter.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

namespace kvx::test {
namespace {

struct TracedPrompts : ProgramBench
{
    void TearDown() override
    {
        setPrompter(&prompter());
        setMediaCheckUnattended(true);
    }
};

TEST_F(TracedPrompts, TheIntegrityCheckStillWaitsForTheOperator)
{
    ShowData show = benchShow(1);
    chainCues(show, 1);
    addAudioCue(show, 1, path(QStringLiteral("missing.wav"))); // never written

    // kvxpro3 with KVX_TRACE_PROMPTS set and no headless prompter.
    setMediaCheckUnattended(false);
    TracingPrompter tracing(prompter());
    setPrompter(&tracing);

    bool asked = false;
    bool stillAsking = false;
    QTimer operatorAtTheDesk;
    operatorAtTheDesk.setInterval(0);
    QObject::connect(&operatorAtTheDesk, &QTimer::timeout, [&] {
        QWidget *check = window(QStringLiteral("validatemedia"));
        if (!check || !check->isVisible())
            return;
        const auto click = [check](const QString &caption) {
            for (QPushButton *b : check->findChildren<QPushButton *>())
                if (b->text() == caption && b->isEnabled())
                    b->click();
        };
        const MediaScan::State state = mediaScan().state();
        if (state == MediaScan::State::Prompt && !asked) {
            asked = true;
            // Whatever the window posted to answer for itself runs now.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            stillAsking = mediaScan().state() == MediaScan::State::Prompt;
            click(QStringLiteral("&Ignore This File"));
        } else if (state == MediaScan::State::DoneErrors) {
            click(mediaScan().searchCaption()); // the end of a check with errors: OK
        }
    });
    operatorAtTheDesk.start();
    ASSERT_TRUE(openShow(show));
    operatorAtTheDesk.stop();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stillAsking) << "the check answered its own question";
}

} // namespace
} // namespace kvx::test
