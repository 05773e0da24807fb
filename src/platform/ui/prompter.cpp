#include "platform/ui/prompter.h"

#include <cstdio>
#include <utility>

namespace kvx {

namespace {

class HeadlessPrompter : public Prompter
{
public:
    PromptAnswer message(const MessageRequest &r) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(r.title), qPrintable(r.text));
        const auto answers = answersOf(r.buttons);
        const int i
            = (r.defaultButton >= 0 && r.defaultButton < int(answers.size())) ? r.defaultButton : 0;
        return answers[size_t(i)];
    }
    QString fileDialog(const FileDialogRequest &) override { return {}; }
    std::optional<QString> textInput(const TextInputRequest &) override { return std::nullopt; }
};

HeadlessPrompter g_headless;
Prompter *g_prompter = nullptr;

} // namespace

void Prompter::notice(const MessageRequest &request, std::function<void()> closed)
{
    message(request);
    if (closed)
        closed();
}

Prompter &prompter()
{
    return g_prompter ? *g_prompter : g_headless;
}

void setPrompter(Prompter *p)
{
    g_prompter = p;
}

PromptAnswer showMessage(PromptIcon icon, const QString &title, const QString &text,
                         PromptButtons buttons, int defaultButton)
{
    return prompter().message({ icon, title, text, buttons, defaultButton });
}

std::vector<PromptAnswer> answersOf(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return { PromptAnswer::Ok };
    case PromptButtons::OkCancel:
        return { PromptAnswer::Ok, PromptAnswer::Cancel };
    case PromptButtons::YesNo:
        return { PromptAnswer::Yes, PromptAnswer::No };
    case PromptButtons::YesNoCancel:
        return { PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Cancel };
    case PromptButtons::RetryCancel:
        return { PromptAnswer::Retry, PromptAnswer::Cancel };
    case PromptButtons::AbortRetryIgnore:
        return { PromptAnswer::Abort, PromptAnswer::Retry, PromptAnswer::Ignore };
    }
    return { PromptAnswer::Ok };
}

RecordingPrompter::RecordingPrompter()
    : m_previous(g_prompter)
{
    setPrompter(this);
}

RecordingPrompter::~RecordingPrompter()
{
    setPrompter(m_previous);
}

PromptAnswer RecordingPrompter::message(const MessageRequest &request)
{
    messages.push_back(request);
    if (onMessage)
        onMessage(request);
    if (!answers.empty()) {
        const PromptAnswer a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    const auto all = answersOf(request.buttons);
    const int i = (request.defaultButton >= 0 && request.defaultButton < int(all.size()))
        ? request.defaultButton
        : 0;
    return all[size_t(i)];
}

QString RecordingPrompter::fileDialog(const FileDialogRequest &request)
{
    fileDialogs.push_back(request);
    if (request.selectedFilter) {
        *request.selectedFilter = filterIndexes.empty() ? 1 : filterIndexes.front();
        if (!filterIndexes.empty())
            filterIndexes.erase(filterIndexes.begin());
    }
    if (paths.empty())
        return {};
    QString p = paths.front();
    paths.erase(paths.begin());
    return p;
}

std::optional<QString> RecordingPrompter::textInput(const TextInputRequest &request)
{
    textInputs.push_back(request);
    if (texts.empty())
        return std::nullopt;
    std::optional<QString> t = std::move(texts.front());
    texts.erase(texts.begin());
    return t;
}

void RecordingPrompter::notice(const MessageRequest &request, std::function<void()> closed)
{
    messages.push_back(request);
    if (onMessage)
        onMessage(request);
    openNotices.push_back(std::move(closed));
}

void RecordingPrompter::closeNotices()
{
    const std::vector<std::function<void()>> open = std::exchange(openNotices, {});
    for (const std::function<void()> &closed : open)
        if (closed)
            closed();
}

} // namespace kvx
