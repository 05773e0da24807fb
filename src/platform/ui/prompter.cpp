#include "platform/ui/prompter.h"

#include <QThread>

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

namespace kvx {

namespace {

// Never waits for anyone: a message gets its default answer, and dialogs and inputs come back as
// cancelled.
class HeadlessPrompter : public Prompter
{
public:
    PromptAnswer message(const MessageRequest &r) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(r.title), qPrintable(r.text));
        const auto answers = answersOf(r.buttons);
        // An index out of range falls back to the first button: defaultButton 2 with YesNo gives
        // Yes.
        const int i
            = (r.defaultButton >= 0 && r.defaultButton < int(answers.size())) ? r.defaultButton : 0;
        return answers[size_t(i)];
    }
    QString fileDialog(const FileDialogRequest &) override { return {}; }
    std::optional<QString> textInput(const TextInputRequest &) override { return std::nullopt; }
};

HeadlessPrompter g_headless;
Prompter *g_prompter = nullptr;

Prompter &installedPrompter()
{
    return g_prompter ? *g_prompter : g_headless;
}

// What stands in for the installed prompter while a peer's request is acted on.
class PeerRequestPrompter : public Prompter
{
public:
    PromptAnswer message(const MessageRequest &r) override
    {
        if (r.buttons == PromptButtons::Ok) {
            tell(r, QString());
            return PromptAnswer::Ok;
        }
        const std::vector<PromptAnswer> all = answersOf(r.buttons);
        PromptAnswer answer = all.back();
        // The first of these that the box offers wins, whatever its default button: YesNoCancel
        // gives Cancel, YesNo gives No, AbortRetryIgnore gives Abort.
        for (const PromptAnswer a : { PromptAnswer::Cancel, PromptAnswer::No, PromptAnswer::Abort })
            if (std::find(all.begin(), all.end(), a) != all.end()) {
                answer = a;
                break;
            }
        // Indexed by the value of PromptAnswer, so the order here must follow that enum.
        static const char *const names[]
            = { "OK", "Cancel", "Yes", "No", "Retry", "Abort", "Ignore" };
        tell(r, QStringLiteral(" (answered %1)").arg(QLatin1String(names[int(answer)])));
        return answer;
    }
    QString fileDialog(const FileDialogRequest &r) override
    {
        write(r.title, QStringLiteral("not opened for a request from the network"));
        return {};
    }
    std::optional<QString> textInput(const TextInputRequest &r) override
    {
        write(r.title, QStringLiteral("not opened for a request from the network"));
        return std::nullopt;
    }
    // Already holds nothing up, so it passes straight on, without a sink line or the check for
    // repeats.
    void notice(const MessageRequest &r, std::function<void()> closed) override
    {
        installedPrompter().notice(r, std::move(closed));
    }

    // Another prompter shows no notice of this one's.
    void forgetNotices() { m_open.clear(); }

    // The event-loop level each live scope began at, innermost last.
    std::vector<int> levels;
    std::function<void(const QString &)> sink;

private:
    void write(const QString &title, const QString &text)
    {
        if (!sink)
            return;
        QString line = title + QStringLiteral(": ") + text;
        // Keeps each box to a single line in the sink; a "\r\n" in the text becomes two spaces.
        line.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        sink(line);
    }
    // One notice of a text at a time: a peer that repeats a failing request fills the log,
    // never the screen.
    void tell(const MessageRequest &r, const QString &answered)
    {
        write(r.title, r.text + answered);
        // The null character keeps title and text apart, so "ab" with "c" and "a" with "bc" give
        // different keys.
        const QString key = r.title + QChar(0) + r.text;
        // The key goes in before the notice is shown, because the default notice() runs `closed`
        // before it returns. Inserted afterwards, the key would stay and silence that text from
        // then on.
        if (!m_open.insert(key).second)
            return;
        MessageRequest shown = r;
        shown.buttons = PromptButtons::Ok;
        shown.defaultButton = 0;
        installedPrompter().notice(shown, [this, key] { m_open.erase(key); });
    }

    std::set<QString> m_open;
};

PeerRequestPrompter g_peerRequests;

int currentLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// A peer's request stands for what runs at the level it began at. An event loop that the
// request waits in (the lock a cue holds up) runs the operator's own events, whose boxes
// are boxes.
bool actingForPeer()
{
    // For example, a scope begun at level 1 holds [1]. A dialog loop inside it runs at level 2, so
    // its events get the installed prompter. A scope begun there makes it [1, 2] and acts for the
    // peer again until it ends.
    return !g_peerRequests.levels.empty() && g_peerRequests.levels.back() == currentLoopLevel();
}

} // namespace

PeerRequestScope::PeerRequestScope()
{
    g_peerRequests.levels.push_back(currentLoopLevel());
}

PeerRequestScope::~PeerRequestScope()
{
    // Removes the innermost level, so scopes have to end in the reverse order of their creation.
    g_peerRequests.levels.pop_back();
}

void PeerRequestScope::setLineSink(std::function<void(const QString &line)> sink)
{
    g_peerRequests.sink = std::move(sink);
}

void Prompter::notice(const MessageRequest &request, std::function<void()> closed)
{
    message(request);
    if (closed)
        closed();
}

Prompter &prompter()
{
    return actingForPeer() ? static_cast<Prompter &>(g_peerRequests) : installedPrompter();
}

void setPrompter(Prompter *p)
{
    g_prompter = p;
    g_peerRequests.forgetNotices();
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
    // Reached only by a value outside the enum. The result is never empty, which callers rely on
    // when they take the front, the back or index 0.
    return { PromptAnswer::Ok };
}

RecordingPrompter::RecordingPrompter()
    : m_previous(g_prompter)
{
    // The initialiser has saved the old prompter by now. Nested recorders must be destroyed in
    // reverse order, as each one puts back what it found.
    setPrompter(this);
}

RecordingPrompter::~RecordingPrompter()
{
    setPrompter(m_previous);
}

PromptAnswer RecordingPrompter::message(const MessageRequest &request)
{
    messages.push_back(request);
    // Runs before the queue is read, so the callback can still push the answer for this very
    // message.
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
    // An index is used up only when the caller asks for one, but then even if the dialog ends as
    // cancelled for want of a path.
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
    // The list is emptied before the callbacks run, so a notice opened by one of them is kept for
    // the next closeNotices() and does not disturb this loop.
    const std::vector<std::function<void()>> open = std::exchange(openNotices, {});
    for (const std::function<void()> &closed : open)
        if (closed)
            closed();
}

} // namespace kvx
