/*
 * Answers prompts without a person: the constructor makes this object the current prompter and
 * keeps the earlier one, which the destructor puts back.
 */
#include "shell/unattended_prompter.h"

#include "shell/operations_log.h"

#include <cstdio>

namespace kvx {

UnattendedPrompter::UnattendedPrompter()
    : m_previous(&prompter())
{
    setPrompter(this);
}

UnattendedPrompter::~UnattendedPrompter()
{
    // The earlier prompter must still exist here, and nested instances must end in reverse order.
    setPrompter(m_previous);
}

PromptAnswer UnattendedPrompter::message(const MessageRequest &request)
{
    QString text = request.text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = request.title + QStringLiteral(": ") + text;
    operationsLog().opEvent(line);
    std::fprintf(stderr, "kvxpro3: %s\n", qPrintable(line));
    const auto answers = answersOf(request.buttons);
    // An index outside the answers, such as -1, or 3 with two buttons, falls back to the first
    // answer.
    const int i = request.defaultButton >= 0 && request.defaultButton < int(answers.size())
        ? request.defaultButton
        : 0;
    return answers[size_t(i)];
}

QString UnattendedPrompter::fileDialog(const FileDialogRequest &)
{
    return {};
}

std::optional<QString> UnattendedPrompter::textInput(const TextInputRequest &)
{
    return std::nullopt;
}

} // namespace kvx
