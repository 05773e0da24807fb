#pragma once
// A prompter that says on stderr when a message box is up, from inside the box's own event
// loop, and otherwise leaves everything to the prompter it wraps: a scripted run can act
// while the box is open. It only reports; whether anyone answers is not its business.
// UI thread only.
#include "platform/ui/prompter.h"

namespace kvx {

class TracingPrompter : public Prompter
{
public:
    explicit TracingPrompter(Prompter &inner)
        : m_inner(inner)
    {
    }

    PromptAnswer message(const MessageRequest &request) override;
    // Passed on as a notice: wrapped as a message, it would block again.
    void notice(const MessageRequest &request, std::function<void()> closed) override;
    QString fileDialog(const FileDialogRequest &request) override;
    std::optional<QString> textInput(const TextInputRequest &request) override;

private:
    Prompter &m_inner;
};

} // namespace kvx
