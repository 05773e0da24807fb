#pragma once
// The production prompter: Qt message boxes and dialogs, always in plain text.
// Called on the UI thread only.
#include "platform/ui/prompter.h"

class QWidget;

namespace kvx {

class QtPrompter : public Prompter
{
public:
    // `parent` is the window the dialogs are modal to (may change, e.g. once the main
    // window exists).
    void setParentWindow(QWidget *parent) { m_parent = parent; }

    PromptAnswer message(const MessageRequest &request) override;
    QString fileDialog(const FileDialogRequest &request) override;
    std::optional<QString> textInput(const TextInputRequest &request) override;
    void notice(const MessageRequest &request, std::function<void()> closed) override;

private:
    QWidget *m_parent = nullptr;
};

} // namespace kvx
