#include "platform/ui/qt/tracing_prompter.h"

#include <QTimer>

#include <cstdio>
#include <utility>

namespace kvx {

PromptAnswer TracingPrompter::message(const MessageRequest &request)
{
    const QString title = request.title;
    // Posted now, run once the box's loop turns: the line means the box is up.
    QTimer::singleShot(
        0, [title] { std::fprintf(stderr, "kvxpro3: message box up: [%s]\n", qPrintable(title)); });
    return m_inner.message(request);
}

void TracingPrompter::notice(const MessageRequest &request, std::function<void()> closed)
{
    // A notice blocks nothing: it is up once asked for.
    std::fprintf(stderr, "kvxpro3: notice up: [%s]\n", qPrintable(request.title));
    m_inner.notice(request, std::move(closed));
}

QString TracingPrompter::fileDialog(const FileDialogRequest &request)
{
    return m_inner.fileDialog(request);
}

std::optional<QString> TracingPrompter::textInput(const TextInputRequest &request)
{
    return m_inner.textInput(request);
}

} // namespace kvx
