#include "platform/ui/prompter.h"

#include <gtest/gtest.h>

using namespace kvx;

TEST(Prompter, RecordingPrompterAnswersFromScriptThenDefaults)
{
    RecordingPrompter p;
    p.answers = {PromptAnswer::No};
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
