#include "platform/ui/prompter.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

using namespace kvx;

TEST(Prompter, RecordingPrompterAnswersFromScriptThenDefaults)
{
    RecordingPrompter p;
    p.answers = { PromptAnswer::No };
    EXPECT_EQ(showMessage(PromptIcon::Question, "Close File", "Do you want to save x?",
                          PromptButtons::YesNoCancel),
              PromptAnswer::No);
    // Script used up: the default button answers.
    EXPECT_EQ(showMessage(PromptIcon::Question, "T", "x", PromptButtons::YesNoCancel, 2),
              PromptAnswer::Cancel);
    ASSERT_EQ(p.messages.size(), 2u);
    EXPECT_EQ(p.messages[0].title, "Close File");
    EXPECT_EQ(p.messages[0].icon, PromptIcon::Question);
}

// Within a request from another machine a box is a notice; a box raised from an event loop
// that the request waits in (the system lock a cue holds up, where the operator types) is
// the operator's own, and a request acted on from that loop is a peer's again.
TEST(Prompter, APeersBoxIsANoticeButNotOneFromALoopItWaitsIn)
{
    RecordingPrompter p;
    const PeerRequestScope fromPeer;
    showMessage(PromptIcon::Critical, "Create Mixer Cue", "No Active Mixer Channels to Store!");
    EXPECT_EQ(p.openNotices.size(), 1u);
    QEventLoop wait;
    QTimer::singleShot(0, &wait, [&] {
        EXPECT_EQ(showMessage(PromptIcon::Question, "Exit KVX Show Control", "Exit?",
                              PromptButtons::YesNo),
                  PromptAnswer::Yes);
        EXPECT_EQ(p.openNotices.size(), 1u) << "the operator's question became a notice";
        {
            const PeerRequestScope nextRequest;
            showMessage(PromptIcon::Warning, "Remote Device", "Remote Device Sync Fail!");
        }
        EXPECT_EQ(p.openNotices.size(), 2u);
        wait.quit();
    });
    wait.exec();
    EXPECT_EQ(p.messages.size(), 3u);
}

TEST(Prompter, RecordingPrompterRestoresPreviousOnDestruction)
{
    RecordingPrompter outer;
    {
        RecordingPrompter inner;
        showMessage(PromptIcon::None, "a", "b");
        EXPECT_EQ(inner.messages.size(), 1u);
    }
    showMessage(PromptIcon::None, "c", "d");
    EXPECT_EQ(outer.messages.size(), 1u);
}
