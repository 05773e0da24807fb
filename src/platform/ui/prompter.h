#pragma once
// Every message box, question, text input and file or folder dialog of the program goes
// through the prompter, so tests can answer them and read back what was asked.
// Called on the UI thread only.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kvx {

// The line break inside message texts.
inline const QString kMessageLineBreak = QStringLiteral("\r\n");

enum class PromptIcon { None, Information, Question, Warning, Critical };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRequest
{
    PromptIcon icon = PromptIcon::None;
    QString title;
    QString text; // plain text, shown literally
    PromptButtons buttons = PromptButtons::Ok;
    // Index of the default button among those of `buttons` (0 = first).
    int defaultButton = 0;
};

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest
{
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString directory; // start folder or proposed path
    QString fileName; // proposed file name (Save)
    QString filter; // Qt filter text, e.g. "KVX Show (*.kvx3)"
    bool confirmOverwrite = true; // Save: the dialog asks before replacing a file
    // Open: a name typed that names no file is taken as it is (the caller checks it).
    bool acceptMissing = false;
    // When set, receives the 1-based index of the filter the operator chose (Open, Save).
    int *selectedFilter = nullptr;
};

struct TextInputRequest
{
    QString title;
    QString prompt;
    QString defaultText;
    bool password = false;
    // When not empty, the answer is one of these, chosen from a list.
    QStringList items;
};

class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer message(const MessageRequest &request) = 0;
    // Returns the chosen path, or an empty string when cancelled.
    virtual QString fileDialog(const FileDialogRequest &request) = 0;
    // Returns the entered text, or nothing when cancelled.
    virtual std::optional<QString> textInput(const TextInputRequest &request) = 0;
    // A box that only tells (its one button is OK) and holds nothing up: it returns at once,
    // shows without blocking any window or taking the keyboard from the one that has it,
    // and runs `closed` when the operator closes it. What peers on the network send is
    // shown this way, so no peer can lock the operator out. By default it is a message()
    // that `closed` follows at once.
    virtual void notice(const MessageRequest &request, std::function<void()> closed);
};

// The prompter in use. Without one installed, a headless prompter answers every question
// with its first (default) button and prints the text to stderr.
Prompter &prompter();
// Installs `p` (not owned); nullptr restores the headless prompter.
void setPrompter(Prompter *p);

// While one lives, the program acts on a message from another machine (OSC, the machine
// link, the remote app), which no box may hold up: the operator did not ask for it, and a
// box would stop that input until closed. A box that only tells becomes a notice (one of
// the same text at a time); a question is shown as a notice and takes the answer that
// changes nothing (No, Cancel or Abort); a file dialog or text input is cancelled. Each
// also goes to the line sink. Scopes nest. An event loop run inside a scope (an action that
// waits for the operator, as the system lock a cue holds up) runs the operator's own events:
// their boxes are boxes again, until a scope begins inside that loop.
class PeerRequestScope
{
public:
    PeerRequestScope();
    ~PeerRequestScope();
    PeerRequestScope(const PeerRequestScope &) = delete;
    PeerRequestScope &operator=(const PeerRequestScope &) = delete;

    // Where what such a box said is written (the operations log); unset: nowhere.
    static void setLineSink(std::function<void(const QString &line)> sink);
};

// Shorthand for a message box; returns the answer.
PromptAnswer showMessage(PromptIcon icon, const QString &title, const QString &text,
                         PromptButtons buttons = PromptButtons::Ok, int defaultButton = 0);

// The buttons a PromptButtons value stands for, in display order.
std::vector<PromptAnswer> answersOf(PromptButtons buttons);

// A prompter for tests: records every request and answers from scripted queues
// (falling back to the default button, an empty path or a cancelled input).
class RecordingPrompter : public Prompter
{
public:
    RecordingPrompter();
    ~RecordingPrompter() override;

    PromptAnswer message(const MessageRequest &request) override;
    QString fileDialog(const FileDialogRequest &request) override;
    std::optional<QString> textInput(const TextInputRequest &request) override;
    // Recorded in `messages`, and open until closeNotices().
    void notice(const MessageRequest &request, std::function<void()> closed) override;
    // The operator closes every notice still open.
    void closeNotices();

    std::vector<MessageRequest> messages;
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<TextInputRequest> textInputs;

    std::vector<PromptAnswer> answers; // consumed front first
    std::vector<QString> paths; // consumed front first
    std::vector<int> filterIndexes; // consumed front first; 1 when empty
    std::vector<std::optional<QString>> texts; // consumed front first
    // Called for each message before it is answered (e.g. to look at state meanwhile).
    std::function<void(const MessageRequest &)> onMessage;
    // What runs when each open notice is closed, oldest first.
    std::vector<std::function<void()>> openNotices;

private:
    Prompter *m_previous = nullptr;
};

} // namespace kvx
