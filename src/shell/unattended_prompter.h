#pragma once
// Stands in for the operator while nobody can answer (the program is ending on a signal):
// every message goes to the operations log and to stderr, each question takes its default
// button and no dialog opens. Installs itself for its lifetime. UI thread only.
#include "platform/ui/prompter.h"

namespace kvx {

class UnattendedPrompter : public Prompter
{
public:
    UnattendedPrompter();
    ~UnattendedPrompter() override;
    UnattendedPrompter(const UnattendedPrompter &) = delete;
    UnattendedPrompter &operator=(const UnattendedPrompter &) = delete;

    PromptAnswer message(const MessageRequest &request) override;
    QString fileDialog(const FileDialogRequest &request) override;
    std::optional<QString> textInput(const TextInputRequest &request) override;

private:
    Prompter *m_previous;
};

} // namespace kvx
