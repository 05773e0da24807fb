#pragma once
// The program bench: the whole of kvxpro3 inside the test process, wired by the same
// start-up as the program (src/app/wiring/), with its main window and every module, on the
// offscreen platform. Time is a virtual clock the test steps; sound goes to offline
// output devices that render while the clock is stepped, so what each bus played can be
// read back; every box, question and file dialog goes to a prompter that answers from a
// script and keeps what it was shown. Tests about how windows act together are written on
// it; a test about one class keeps its doubles.
//
// Writing a test on the bench
// ---------------------------
// Put the test in a folder of tests/ with a WIDGETS marker and a GROUP file holding
// "app_bench" (it joins the one bench program: one start for all) and derive the fixture
// from ProgramBench. The program starts once per test program (its singletons allow one);
// each test begins on a new show (File > New > Show), with the boxes and the sound
// forgotten, every window closed and the clock where the last test left it; settings a
// test changes it puts back itself. Test sources of one program are compiled together, so
// fixture names must differ across files. Drive it the operator's way:
//
//   #include "support/program_bench.h"
//
//   struct GoAndStop : kvx::test::ProgramBench {};
//
//   TEST_F(GoAndStop, SpaceInTheCueListPlaysAndEscapeStops)
//   {
//       ShowData show = benchShow(1);                  // one bus, on offline output 1
//       chainCues(show, 2);
//       addAudioCue(show, 1, tone("a.wav", 2.0));      // cue 1.00 plays a.wav on bus 1
//       ASSERT_TRUE(openShow(show));                   // saved, then File > Open Show...
//       ASSERT_TRUE(press(cueListView(), "Space"));    // a real key event in the cue list
//       advance(300);                                  // 300 ms of clock and of sound
//       EXPECT_EQ(currentCueNumber(), "1.00");
//       EXPECT_GT(peakDb(1, nowMs() - 100), -20.0);    // bus 1 played in the last 100 ms
//       ASSERT_TRUE(press("Cuelist", "Esc, Esc, Esc")); // by its caption this time
//       const int64_t stopped = nowMs();
//       advance(200);
//       EXPECT_EQ(peakDb(1, stopped + 50), kSilenceDb);
//   }
//
// The pieces:
// - Shows: newShow(), openShow(ShowData) (written to the bench folder, then opened through
//   File > Open Show with the dialog answered), openShowFile(path); benchShow(buses),
//   chainCues (support/show_cues.h), addAudioCue() and tone() to build one.
// - Commands: command("mnuOpen") runs a menu item or tool-bar button by its name, refusing
//   one the operator could not reach (hidden or disabled, or in a disabled menu).
// - Keys: press(window, keys) activates a window (by its registry or object name, e.g.
//   "clist", "wavPlayer", or by its caption) as a click on its caption would, then sends the
//   keys to whatever widget Qt gave the focus (which may be the window's frame: what its
//   keys do then is the window's own business); press(widget, keys) is a click into that
//   widget first, e.g. press(cueListView(), "Space") fires a GO from the list.
// - Time and sound: advance(ms) steps the clock and renders that much sound; rendered(bus)
//   and peakDb(bus, sinceMs) read what a bus played (kSilenceDb for nothing at all).
// - Boxes: prompter().answer(title, answer), choosePath(title, path), enterText(...)
//   script them; prompter().boxes() and titles() read back every box shown, in order.
//   A box nobody scripted takes its default button and is listed on stderr.
// - What is shown: currentCue(), currentCueNumber(), listedCues(), listedRows(),
//   window(name), openWindows(), shownTexts() (widgets that draw their own text are not
//   read); dropFiles(widget, paths) drops files.
// - The integrity check after an open answers its own questions on the bench (as in a
//   headless run); setMediaCheckUnattended(false) (app/wiring/media_wiring.h) makes it wait
//   for its buttons to be clicked. startup() is the program's ApplicationStartup (its
//   services, the commands that say they are not available).
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "support/qt_printers.h"
#include "support/show_buses.h"
#include "support/show_cues.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace kvx {
struct Settings;
class VirtualTimerClock;
class ApplicationStartup;
} // namespace kvx

namespace kvx::test {

// Answers the program's boxes from a script and keeps every request it was shown.
class ScriptedPrompter : public Prompter
{
public:
    struct Box
    {
        MessageRequest request;
        PromptAnswer answer;
        bool scripted; // false: nobody scripted it, it took its default button
    };

    // The next box titled `title` gets `answer`; answers for one title are used in order.
    void answer(const QString &title, PromptAnswer answer);
    // The next box that no answer by title matches gets `answer` (in order).
    void answerNext(PromptAnswer answer);
    // The next file dialog titled `title` (empty: any) returns `path` ("" is Cancel); with
    // `filter`, the dialog says that filter (1-based) was chosen.
    void choosePath(const QString &title, const QString &path, int filter = 1);
    // The next text input titled `title` (empty: any) returns `text` (nothing is Cancel).
    void enterText(const QString &title, std::optional<QString> text);

    const std::vector<Box> &boxes() const { return m_boxes; }
    const std::vector<FileDialogRequest> &fileDialogs() const { return m_dialogs; }
    const std::vector<TextInputRequest> &textInputs() const { return m_inputs; }
    // Titles of the message boxes shown, in order; those of one title.
    QStringList titles() const;
    std::vector<Box> boxesTitled(const QString &title) const;
    // Scripts not used yet (a test may expect them all used).
    int unusedScripts() const;
    // The boxes shown as notices (they block nothing), and whether each is still up.
    struct Notice
    {
        MessageRequest request;
        bool open = true;
    };
    const std::vector<Notice> &notices() const { return m_notices; }
    // The operator closes every notice still up.
    void closeNotices();
    // Forgets the record and the script (notices still up are closed first).
    void clear();

    PromptAnswer message(const MessageRequest &request) override;
    QString fileDialog(const FileDialogRequest &request) override;
    std::optional<QString> textInput(const TextInputRequest &request) override;
    // Kept up until closeNotices(); not among boxes().
    void notice(const MessageRequest &request, std::function<void()> closed) override;

private:
    struct Scripted
    {
        QString title; // empty: any
        PromptAnswer answer = PromptAnswer::Ok;
        QString path;
        int filter = 1;
        std::optional<QString> text;
    };
    static std::optional<Scripted> take(std::vector<Scripted> &queue, const QString &title);

    std::vector<Scripted> m_answers;
    std::vector<Scripted> m_paths;
    std::vector<Scripted> m_texts;
    std::vector<Box> m_boxes;
    std::vector<Notice> m_notices;
    std::vector<std::function<void()>> m_closeNotices;
    std::vector<FileDialogRequest> m_dialogs;
    std::vector<TextInputRequest> m_inputs;
};

// What the program starts with. The first start of a test program decides; the program
// then runs until the process ends.
struct BenchOptions
{
    int outputs = 4; // offline stereo output devices, "Offline 1".. (device 1 is the default)
    int sampleRate = 48000;
    // Applied to the settings file's defaults before the start.
    std::function<void(Settings &)> settings;
};

// Keys to press: "Space", "Esc", "Shift+F6", "Esc, Esc, Esc" (QKeySequence's portable
// text), a Qt::Key or a QKeySequence.
struct Keys
{
    Keys(const char *text)
        : sequence(QString::fromLatin1(text))
    {
    }
    Keys(const QKeySequence &keys)
        : sequence(keys)
    {
    }
    Keys(Qt::Key key)
        : sequence(key)
    {
    }
    QKeySequence sequence;
};

// The peak of nothing rendered, or of pure digital silence.
inline constexpr double kSilenceDb = -200.0;

// What one bus played: interleaved stereo frames from `startMs` on the virtual clock.
struct RenderedBus
{
    int sampleRate = 0;
    int64_t startMs = 0;
    std::vector<float> frames;
    int64_t frameCount() const { return int64_t(frames.size()) / 2; }
};

// The main window's child windows at one step of the start-up's clock.
struct StartupStep
{
    int64_t ms = 0;
    bool mainShown = false;
    bool mainTakesInput = false; // shown and taking input: stage three has begun
    // Class names of the child windows that exist, then of the main window's other windows.
    QStringList built;
    QStringList shown; // ... and of those on screen
    QStringList paintedHidden; // ... and of the child windows painted before they showed
};

class ProgramBench : public ::testing::Test
{
public:
    static void SetUpTestSuite() { ASSERT_TRUE(startProgram()); }
    // Starts the program once per process; later calls return how that start went.
    static testing::AssertionResult startProgram(const BenchOptions &options = {});
    // Wall-clock milliseconds the start took (the splash stages on the virtual clock).
    static double startupMs();
    // The start-up as it went, one entry each time the child windows or the main window's
    // enabling changed.
    static const std::vector<StartupStep> &startupSteps();
    static ApplicationStartup &startup();
    static ScriptedPrompter &prompter();
    static VirtualTimerClock &clock();
    // A folder of the bench's own, for shows and media; the new-show folder too.
    static QString folder();
    static QString path(const QString &name);

    // --- Shows -------------------------------------------------------------------------
    // A fresh program show: `buses` buses "Out 1".., bus n on offline output n.
    static ShowData benchShow(int buses = 1);
    // Player `player` of cue `cue` plays `file` on bus `bus` (the cue's audio column is
    // made when it has none).
    static PlayerEntry &addAudioCue(ShowData &show, int cue, const QString &file, int player = 1,
                                    int bus = 1);
    // A stereo float WAV of a sine in the bench folder; returns its path.
    static QString tone(const QString &name, double seconds, double hz = 440.0,
                        double amplitude = 0.5);

    // The save question ("Close File") of the next command that replaces the show answered
    // No, when that command will ask it (a show is open and changed since it was opened,
    // saved or made).
    static void declineSaving();
    // File > New > Show, answering No to the save question; boxes and sound forgotten.
    static testing::AssertionResult newShow();
    // Writes `show` to the bench folder as `name` and opens it through File > Open Show.
    static testing::AssertionResult openShow(const ShowData &show,
                                             const QString &name = QStringLiteral("show.kvx3"));
    // Opens a show file through File > Open Show (the save question answered No).
    static testing::AssertionResult openShowFile(const QString &path);

    // --- Commands and keys ----------------------------------------------------------------
    // A menu item (by its name, e.g. "mnuOpen", "mnuRecentFile(2)") or a tool-bar button
    // (by its key, e.g. "TOPSHOW"), as the operator clicks it.
    static testing::AssertionResult command(const QString &name);
    // Opens the player editor on player 1 and clicks its tool button `name` ("editWave",
    // "multiEdit", ...).
    static testing::AssertionResult playerEditorButton(const char *name);
    // Activates the window named `window` (registry or object name, else its caption) as a
    // click on it would and sends `keys` to its focused widget. Opens no window.
    static testing::AssertionResult press(const QString &window, const Keys &keys);
    static testing::AssertionResult press(QWidget *widget, const Keys &keys);
    // Files dragged from a file manager and dropped on `target` (its centre): the drag
    // enters, and it drops when the target accepted it.
    static testing::AssertionResult dropFiles(QWidget *target, const QStringList &paths);

    // --- Time and sound --------------------------------------------------------------------
    // Steps the clock by `ms` in 10 ms slices; each slice renders that much sound on every
    // offline device, lets the engine read ahead and runs the queued events.
    static void advance(int64_t ms);
    static int64_t nowMs();
    static const RenderedBus &rendered(int bus);
    // The peak of both sides of `bus` in dBFS from `sinceMs` (clock time) to now.
    static double peakDb(int bus, int64_t sinceMs = 0);
    // Forgets what the buses played (a new or opened show does too).
    static void clearRendered();

    // --- What the operator sees ----------------------------------------------------------
    static int currentCue(); // the cue list's current cue (array index)
    static QString currentCueNumber(); // its number, "" for the header
    // The cue list window's rows as its view shows them: the number of each row, and each
    // row's shown cells joined by " | ".
    static QStringList listedCues();
    static QStringList listedRows();
    // The window by registry or object name, else by caption; null when none exists.
    static QWidget *window(const QString &nameOrCaption);
    // The cue list's table (made when there is none): press(cueListView(), "Space") is a
    // key pressed after a click into the list.
    static QWidget *cueListView();
    // The captions of the windows on screen (top-level and inside the main window).
    static QStringList openWindows();
    // Every text the windows on screen show: captions, labels, boxes, buttons, lists and
    // tables (each cell), menus left out. For "nothing of the old show is left".
    static QStringList shownTexts();

protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace kvx::test
