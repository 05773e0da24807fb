// Feeds arbitrary bytes to the remote-app server as the app's reads, each split into its
// messages as the server splits what one read brings, a cut message kept for the next (the
// input is a run of reads, each a length byte and that many bytes, so a read may hold
// anything, line ends included): the reader must read or refuse each message without a
// crash or a read out of bounds, nothing is lost or made up by the split, and the login,
// the list queries and the moves behind it run on a small show with two trigger lists (a
// cue, each command, an entry of a cue that is gone). Whatever arrives, every standby
// position stays on a row of its list, and nothing is served before the password.
#include "cuelist/cue_list.h"
#include "network/network_binding.h"
#include "network/remote/remote_message.h"
#include "network/remote/remote_server.h"
#include "network_fuzz_support.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/trigger_lists.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace kvx;

constexpr int kCues = 6;

struct Machine
{
    Machine()
    {
        fuzz::chainCues(show, kCues);
        list.setCueArray(&show.cueArray);
        list.resetForNewShow();
        fuzz::fillList(triggers, 1,
                       { 2, TriggerLists::kStop, 4, TriggerLists::kMark, TriggerLists::kGo, 5 });
        fuzz::fillList(triggers, 2,
                       { TriggerLists::kMark, 3, TriggerLists::kLoop, int16_t(kCues + 9) });
        bindRemoteServer(server, triggers);
        server.hooks().showFileName = [] {
            return QStringLiteral("Fuzz.kvx3");
        };
        server.hooks().message = [](PromptIcon, const QString &, const QString &) {
        };
    }

    ShowData show;
    CueList list;
    TriggerLists triggers { &show, &list };
    RemoteServer server { triggers };
};

// The app's boxes are shown and closed without a word: a fuzz run shows thousands.
class QuietPrompter : public Prompter
{
public:
    PromptAnswer message(const MessageRequest &) override { return PromptAnswer::Ok; }
    QString fileDialog(const FileDialogRequest &) override { return {}; }
    std::optional<QString> textInput(const TextInputRequest &) override { return {}; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static QuietPrompter quiet;
    setPrompter(&quiet);
    NetworkSettings &n = settings().network;
    n.remotePassword = QStringLiteral("s3cret");
    n.remotePingEnable = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Machine m;
    bool loggedIn = false;
    QByteArray held, stream, split;
    for (size_t at = 0; at < size;) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        const QByteArray read(reinterpret_cast<const char *>(data + at + 1), qsizetype(length));
        at += 1 + length;
        stream += read;
        for (const QByteArray &text : remote::splitRemoteMessages(read, held)) {
            split += text;
            const auto msg = remote::parseRemoteMessage(text);
            if (msg
                && (msg->list < 0 || msg->list > 9 || msg->code != text.left(6)
                    || text.at(6) != char('0' + msg->list) || msg->payload != text.mid(8)))
                std::abort();
            const bool wasLoggedIn = loggedIn;
            const std::vector<TriggerListEntry> before = *m.triggers.list(1);
            const int markerBefore = m.triggers.marker(1);
            m.server.dispatchRemoteMessage(text);
            // Before the password, a fire or a move changes nothing.
            if (!wasLoggedIn
                && (*m.triggers.list(1) != before || m.triggers.marker(1) != markerBefore))
                std::abort();
            if (msg && msg->code == "KVX11:" && msg->payload == "s3cret")
                loggedIn = true;
            if (!fuzz::markersOnTheirLists(m.triggers))
                std::abort();
        }
    }
    // The messages and what is held for a next read are the stream, byte for byte.
    if (split + held != stream)
        std::abort();
    return 0;
}
