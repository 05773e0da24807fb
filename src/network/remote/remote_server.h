#pragma once
// The remote-app server: one app at a time on TCP, its login, the trigger-list queries and
// moves it asks for, the pings that notice a lost app, and the remote indicator's state.
// UI thread only; socket events come through the event loop and timers from the timer
// service. The password is compared and never logged, shown or echoed.
#include "network/paced_writer.h"
#include "network/peer_inbox.h"
#include "platform/timer/one_shot_timer.h"
#include "platform/timer/periodic_timer.h"
#include "platform/ui/prompter.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace kvx {

class TriggerLists;

class RemoteServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultPort = 690;
    // After a wrong password (or no login in time) the address it came from is turned away
    // this long, so guessing is slow; other addresses may connect at once.
    static constexpr int kWrongPasswordPauseMs = 2000;
    // A connection that has not logged in by then is closed: nobody holds the one slot.
    static constexpr int kLoginTimeoutMs = 5000;
    // An app that takes none of its replies is dropped once this much waits for it.
    static constexpr qint64 kMaxQueuedBytes = 64 * 1024;

    enum class Indicator { Hidden, Waiting, Connected, Error };

    struct Hooks
    {
        // The operator's own doing (the port taken when the server starts).
        std::function<void(PromptIcon icon, const QString &title, const QString &text)> message;
        std::function<QString()> showFileName;
        // A line for the operations log: the app's boxes while one is already up, and what
        // the server refused.
        std::function<void(const QString &line)> log;
        // Incoming triggers are switched off (and so while the system is locked): the app
        // may look at the lists but neither fire nor move them.
        std::function<bool()> triggersDisabled;
    };

    // The ping, flash and re-listen timers bind to `timers` (null: the program's service).
    explicit RemoteServer(TriggerLists &lists, TimerService *timers = nullptr,
                          QObject *parent = nullptr);
    ~RemoteServer() override;

    Hooks &hooks() { return m_hooks; }

    bool enableRemoteNet();
    void disableRemoteNet();
    void updateRemoteStatus();
    bool isListening() const;
    quint16 listeningPort() const;
    bool appConnected() const;
    Indicator indicator() const { return m_indicator; }
    // The identify flash: ticks so far (0 when idle).
    int flashTicks() const { return m_flashTicks; }

    // --- unsolicited messages ------------------------------------------------------------
    void triggerListStandbyChanged(int listnum);
    void allListsRestart();
    void triggerListOutofRange(int listnum);
    void refreshRemoteList();

    // --- queries --------------------------------------------------------------------------
    int returnListCount(int listnum) const;
    QString returnListName(int listnum, int listpos) const;
    QString returnListCueNumber(int listnum, int listpos) const;
    static QString returnListCommandName(int commandNum);
    int returnListPosition(int listnum) const;

    // One message from the app, handled as if it had come from the socket (the fuzz target
    // drives the login, the queries and the moves through it).
    void dispatchRemoteMessage(const QByteArray &text);

signals:
    void indicatorChanged(Indicator indicator);
    // After each received text has been handled.
    void messageHandled();
    // The identify flash: ticks 1..19 alternate white and blue, tick 20 ends on green.
    void flashStep(int tick);

private:
    void onNewConnection();
    void onData();
    void sendRemoteMessage(const QByteArray &text);
    void dropApp();
    // Turns the app's address away for a while, then drops it.
    void refuseApp(const QString &why);
    bool isPaused(const QString &address);
    void log(const QString &line);
    bool triggersOff() const;
    void startPing();
    void stopPing();
    void pingAnswered();
    void setIndicator(Indicator indicator);
    // The app's "Remote Device" boxes: one at a time, and never in the operator's way (a
    // notice); what comes while one is up goes to the log only.
    void showAppBox(PromptIcon icon, const QString &text);

    TriggerLists &m_lists;
    Hooks m_hooks;
    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_app;
    QPointer<PacedWriter> m_writer;
    QString m_appAddress;
    QByteArray m_held; // the start of a message the last read cut off
    // Addresses turned away, and until when (on the timer service's clock).
    QHash<QString, int64_t> m_pausedUntil;
    bool m_loggedIn = false;
    bool m_appBoxUp = false;
    bool m_pingPending = false;
    int m_flashTicks = 0;
    PeriodicTimer m_pingTimer;
    OneShotTimer m_pingTimeout;
    PeriodicTimer m_flashTimer;
    OneShotTimer m_loginTimeout;
    TimerService &m_clock;
    PeerInbox m_inbox;
    Indicator m_indicator = Indicator::Hidden;
};

} // namespace kvx
