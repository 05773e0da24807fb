/*
 * Runs the complete program inside a test process, with scripted answers in place of dialogs,
 * offline devices in place of sound cards and a virtual clock in place of real time. The first
 * startProgram() builds one shared bench, and later tests reuse it, with SetUp() replacing the
 * show of the test before. Tests act through menu commands, keys and file drops, then call
 * advance(), which moves sound, Qt events and timers on together in short slices. What the devices
 * play is recorded per output bus, and the last part reads back what the windows show. Accessors
 * and recordings need startProgram() to have run first.
 */
#include "support/program_bench.h"

#include "app/wiring/application_startup.h"
#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/media_wiring.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/audio_file_check.h"
#include "audio/engine/wave_engine.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/ui/cue_list_window.h"
#include "media/ui/media_scan_window.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/decode/wav_writer.h"
#include "platform/audio/offline_device.h"
#include "platform/timer/virtual_timer_clock.h"
#include "shell/command_line.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/ui/main_window.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "support/program_settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>

namespace kvx::test {

// --- ScriptedPrompter ------------------------------------------------------------------------

void ScriptedPrompter::answer(const QString &title, PromptAnswer answer)
{
    Scripted s;
    s.title = title;
    s.answer = answer;
    // Scripts wait in the order they were added, and take() removes the one it hands out, so a box
    // that comes up twice needs two scripts.
    m_answers.push_back(s);
}

void ScriptedPrompter::answerNext(PromptAnswer answer)
{
    // The empty title is the wildcard that take() tries in its second pass.
    this->answer(QString(), answer);
}

void ScriptedPrompter::choosePath(const QString &title, const QString &path, int filter)
{
    Scripted s;
    s.title = title;
    s.path = path;
    // The filter number goes back through the dialog request when the path is used, as if the
    // operator had picked that file type.
    s.filter = filter;
    m_paths.push_back(s);
}

void ScriptedPrompter::enterText(const QString &title, std::optional<QString> text)
{
    Scripted s;
    s.title = title;
    // An empty optional is a scripted cancel: textInput() returns it like an unscripted one, but
    // without the line on stderr.
    s.text = std::move(text);
    m_texts.push_back(s);
}

std::optional<ScriptedPrompter::Scripted> ScriptedPrompter::take(std::vector<Scripted> &queue,
                                                                 const QString &title)
{
    // A script for this very title goes before one for any title.
    for (const bool exact : { true, false }) {
        // With queued titles "", "Close File", a request titled "Close File" gets the second entry
        // although the first is older. Among equal titles the oldest goes first.
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (exact ? it->title == title : it->title.isEmpty()) {
                // Copied before the erase, which destroys the element the iterator points to.
                Scripted s = *it;
                queue.erase(it);
                return s;
            }
        }
    }
    return std::nullopt;
}

PromptAnswer ScriptedPrompter::message(const MessageRequest &request)
{
    // An unscripted box does not block the run: it gets its default button and a line on stderr,
    // so the cause of an unexpected answer can be found in the log.
    const std::optional<Scripted> s = take(m_answers, request.title);
    PromptAnswer answer;
    if (s) {
        answer = s->answer;
    } else {
        // A default outside the list falls back to the first answer. With two answers, a default
        // of 1 gives the second, while -1 or 2 gives the first.
        const std::vector<PromptAnswer> all = answersOf(request.buttons);
        const int i = request.defaultButton >= 0 && request.defaultButton < int(all.size())
            ? request.defaultButton
            : 0;
        answer = all[size_t(i)];
        std::fprintf(stderr, "bench: unscripted box [%s] %s\n", qPrintable(request.title),
                     qPrintable(request.text));
    }
    // Stored once the answer is known, together with whether a script supplied it, so a test can
    // tell its own answers from default ones.
    m_boxes.push_back({ request, answer, s.has_value() });
    return answer;
}

QString ScriptedPrompter::fileDialog(const FileDialogRequest &request)
{
    // Recorded before the lookup, so a request that ends up cancelled is still listed.
    m_dialogs.push_back(request);
    const std::optional<Scripted> s = take(m_paths, request.title);
    if (!s) {
        std::fprintf(stderr, "bench: unscripted file dialog [%s] cancelled\n",
                     qPrintable(request.title));
        return {};
    }
    // The caller may leave the pointer null when it has no interest in the filter.
    if (request.selectedFilter)
        *request.selectedFilter = s->filter;
    return s->path;
}

std::optional<QString> ScriptedPrompter::textInput(const TextInputRequest &request)
{
    m_inputs.push_back(request);
    const std::optional<Scripted> s = take(m_texts, request.title);
    if (!s) {
        std::fprintf(stderr, "bench: unscripted text input [%s] cancelled\n",
                     qPrintable(request.title));
        return std::nullopt;
    }
    return s->text;
}

QStringList ScriptedPrompter::titles() const
{
    QStringList out;
    for (const Box &b : m_boxes)
        out << b.request.title;
    return out;
}

std::vector<ScriptedPrompter::Box> ScriptedPrompter::boxesTitled(const QString &title) const
{
    std::vector<Box> out;
    for (const Box &b : m_boxes)
        if (b.request.title == title)
            out.push_back(b);
    return out;
}

// Counts what is still queued of the three kinds. Anything above zero means that a box, dialog or
// input a test prepared for has not come up.
int ScriptedPrompter::unusedScripts() const
{
    return int(m_answers.size() + m_paths.size() + m_texts.size());
}

void ScriptedPrompter::notice(const MessageRequest &request, std::function<void()> closed)
{
    // A notice does not block: the call returns at once, and its callback waits until
    // closeNotices() runs it.
    m_notices.push_back({ request, true });
    m_closeNotices.push_back(std::move(closed));
}

void ScriptedPrompter::closeNotices()
{
    for (Notice &n : m_notices)
        n.open = false;
    // The callbacks are moved out of the member before any of them runs. One that raises another
    // notice then appends to the fresh list, not to the one being walked, and that new notice
    // stays open.
    const std::vector<std::function<void()>> closing = std::exchange(m_closeNotices, {});
    for (const std::function<void()> &closed : closing)
        if (closed)
            closed();
}

void ScriptedPrompter::clear()
{
    // Closing comes first, while the lists are still filled, so that whatever the callbacks script
    // or record is wiped by the lines after it.
    closeNotices();
    m_notices.clear();
    m_answers.clear();
    m_paths.clear();
    m_texts.clear();
    m_boxes.clear();
    m_dialogs.clear();
    m_inputs.clear();
}

// --- The program --------------------------------------------------------------------------------

namespace {

// The grain of the bench: both the start-up loop and advance() move the clock by at most this
// much. A slice is rendered before its timers fire, so a sound started by such a timer is heard in
// the next slice at the earliest.
constexpr int kSliceMs = 10;
// Virtual time the start-up may take at most (its splash stages take 1.4 s).
constexpr int64_t kStartupLimitMs = 60000;

// State of the single bench in the process. It is a plain record that startProgram() fills step by
// step, and the pointers stay null until their step is reached.
struct Bench
{
    QTemporaryDir dir;
    QString documents;
    ScriptedPrompter prompter;
    VirtualTimerClock *clock = nullptr;
    ApplicationStartup *startup = nullptr;
    // Outcome of the one start, kept so that each later startProgram() call can report it again.
    testing::AssertionResult started = testing::AssertionSuccess();
    double startupMs = 0;
    std::vector<StartupStep> startupSteps;
    // Rate the test asked for. It stands in while the engine reports none, and tone() writes its
    // files at it.
    int fallbackRate = 48000;
    int64_t frameCarry = 0; // frames x 1000 not rendered yet
    int64_t recordedFrames = 0; // frames since the recordings began
    // Keyed by bus number, counted from 1. A map keeps references to its elements valid while
    // others are added, which rendered() relies on when it hands one out.
    std::map<int, RenderedBus> buses;
};

Bench *g_bench = nullptr;

// Notes the child windows that are painted while still hidden (into an image, ahead).
class HiddenPaints : public QObject
{
public:
    // Each class name once, in the order of the first hidden paint.
    QStringList names;

protected:
    // Only watches: returning false lets the event go on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto *frame = qobject_cast<QMdiSubWindow *>(watched);
            if (frame && !frame->isVisible()) {
                // Named after the content when the frame has some, as in the start-up steps, so
                // that the lists of built, shown and painted windows can be compared.
                const QObject *w
                    = frame->widget() ? static_cast<const QObject *>(frame->widget()) : frame;
                const QString name = QString::fromLatin1(w->metaObject()->className());
                if (!names.contains(name))
                    names << name;
            }
        }
        return false;
    }
};

Bench &bench()
{
    Q_ASSERT(g_bench);
    return *g_bench;
}

int renderRate()
{
    // The engine's rate is a floating-point value, so 44099.99 has to count as 44100. A result of
    // zero or less means no usable rate yet.
    const int rate = int(std::lround(audioEngine().active().activeSampleRate));
    return rate > 0 ? rate : bench().fallbackRate;
}

std::vector<audio::DeviceInfo> offlineDevices(int count)
{
    std::vector<audio::DeviceInfo> list;
    // Counted from 1, so a count of 2 gives "Offline 1", the default, and "Offline 2". A count of
    // 0 gives an empty list and so a machine without outputs.
    for (int d = 1; d <= count; ++d) {
        audio::DeviceInfo info;
        info.name = "Offline " + std::to_string(d);
        info.driver = WaveEngine::kOfflineDriver;
        info.isDefault = d == 1;
        list.push_back(info);
    }
    return list;
}

// The engine reads ahead on its feeder thread while a real device plays in real time; the
// offline devices render faster than that, so the feeder is given the time it would have.
void letTheFeederCatchUp()
{
    AudioEngine &engine = audioEngine();
    for (audio::Handle h : engine.wave().handles().decodeStreams)
        if (h)
            engine.library().prepare(h, 1000);
}

// One slice: what every offline device plays in `ms`, kept per bus; then the engine and
// the timers that fall due.
void renderSlice(int ms)
{
    Bench &b = bench();
    AudioEngine &engine = audioEngine();
    b.frameCarry += int64_t(ms) * renderRate();
    // Whole frames only, with the rest carried to the next slice so that no time is lost. At 11025
    // Hz a 10 ms slice adds 110250: 110 frames are played and 250 stays. The fourth such slice
    // reaches 111000 and plays 111 frames.
    const int frames = int(b.frameCarry / 1000);
    b.frameCarry %= 1000;

    std::map<int, std::vector<float>> byDevice;
    // Offline devices are looked up for driver type 0 only, the one startProgram() writes to the
    // settings. With another type the device list stays empty and the buses record silence.
    if (engine.active().activeDriverType == 0) {
        for (int i = 1; i <= engine.deviceCount; ++i) {
            audio::OfflineDevice *device
                = engine.library().offlineDevice(engine.wave().libraryDevice(i));
            // A device without an entry here makes the buses mapped to it record silence.
            if (!device)
                continue;
            std::vector<float> &out = byDevice[i];
            // Two interleaved samples per frame, zeroed first so that the buffer starts as
            // silence.
            out.assign(size_t(frames) * 2, 0.f);
            device->render(frames, out.data());
        }
    }
    const std::vector<BusMapping> &map = showData().busMap;
    // Recordings are made before this slice is added, so a bus seen for the first time is filled
    // up to the present and then gets the slice like the others. Entry 0 of the map is skipped
    // because buses count from 1.
    for (size_t bus = 1; bus < map.size(); ++bus)
        ProgramBench::rendered(int(bus)); // makes its recording, silent so far
    for (auto &[bus, recording] : b.buses) {
        // A bus records the full output of its device. Two buses mapped to the same device
        // therefore hold the same sound, mixed.
        const std::vector<float> *played = nullptr;
        if (audioEngine().busMapped(bus)) {
            const auto it = byDevice.find(audioEngine().busDeviceIndex(bus));
            if (it != byDevice.end())
                played = &it->second;
        }
        if (played)
            recording.frames.insert(recording.frames.end(), played->begin(), played->end());
        else
            recording.frames.resize(recording.frames.size() + size_t(frames) * 2, 0.f);
    }
    // Raised only after the recordings have grown. rendered() fills a new bus up to this count, so
    // raising it earlier would give a bus made in this slice the same stretch twice.
    b.recordedFrames += frames;

    // The feeder and the pending events get their turn before the clock moves, so timers that fall
    // due find the engine up to date with the sound just played.
    letTheFeederCatchUp();
    QCoreApplication::processEvents();
    b.clock->advance(ms);
}

// The first unreachable step from `action` up to the menu bar: "" when the operator can
// reach it.
QString unreachable(const QAction *action)
{
    // The action's own state is tested first, then the places that hold it. The first obstacle
    // found is returned, even if the action could be reached from another holder.
    if (!action->isVisible())
        return QStringLiteral("hidden");
    if (!action->isEnabled())
        return QStringLiteral("disabled");
    for (QObject *holder : action->associatedObjects()) {
        if (const auto *bar = qobject_cast<QToolBar *>(holder)) {
            if (!bar->isEnabled() || !bar->isVisible())
                return QStringLiteral("on a tool bar that is disabled or hidden");
        } else if (const auto *menu = qobject_cast<QMenu *>(holder);
                   menu && menu->menuAction() != action) {
            // Reasons nest on the way back: an item in a disabled menu reports "in menu X, which
            // is disabled", and one level deeper that text is wrapped again.
            const QString up = unreachable(menu->menuAction());
            if (!up.isEmpty())
                return QStringLiteral("in menu %1, which is %2").arg(menu->objectName(), up);
        }
    }
    return {};
}

QMdiSubWindow *frameOf(QWidget *w)
{
    // The search begins with the widget itself, so a frame passed in is its own result. Null means
    // the widget is not inside an MDI window.
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *frame = qobject_cast<QMdiSubWindow *>(p))
            return frame;
    return nullptr;
}

bool isWindowContent(const QWidget *w)
{
    // True for a top-level window, an MDI frame and the widget placed directly in a frame.
    // Controls further inside do not count, so their names cannot be mistaken for a window's.
    return w->isWindow() || qobject_cast<const QMdiSubWindow *>(w)
        || qobject_cast<const QMdiSubWindow *>(w->parentWidget());
}

// As a click on its caption: the window comes in front and active, and the focus goes
// where Qt puts it for such a click.
testing::AssertionResult activate(QWidget *w)
{
    QWidget *top = w->window();
    if (!top->isVisible())
        return testing::AssertionFailure() << "window is not on screen";
    if (QMdiSubWindow *frame = frameOf(w)) {
        if (!frame->isVisible())
            return testing::AssertionFailure()
                << "window " << frame->windowTitle().toStdString() << " is not on screen";
        // Activation inside the MDI area is separate from that of the top-level window, so a
        // window in the area needs both.
        if (QMdiArea *area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    }
    top->raise();
    top->activateWindow();
    // Waits in real time, up to two seconds, since activation comes from the window system and not
    // from the virtual clock.
    if (!QTest::qWaitForWindowActive(top, 2000))
        return testing::AssertionFailure()
            << "window " << top->windowTitle().toStdString() << " did not become active";
    return testing::AssertionSuccess();
}

testing::AssertionResult sendKeys(QWidget *w, const QKeySequence &keys)
{
    // Keys are sent to the native top-level window, and Qt passes them on to shortcuts and the
    // focus widget as for a real keyboard. The caller therefore has to activate the window and
    // settle the focus beforehand.
    QWindow *handle = w->window()->windowHandle();
    if (!handle)
        return testing::AssertionFailure() << "window has no native window";
    QTest::keySequence(handle, keys);
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

} // namespace

testing::AssertionResult ProgramBench::startProgram(const BenchOptions &options)
{
    // The program starts once per process. Later calls ignore their options and get the first
    // result, a failure included.
    if (g_bench)
        return g_bench->started;
    g_bench = new Bench; // lives as long as the program's singletons: to the end
    Bench &b = *g_bench;
    b.fallbackRate = options.sampleRate;
    // Stores the failure before returning it, so that the tests that follow fail with the same
    // message.
    auto fail = [&b](testing::AssertionResult r) {
        b.started = r;
        return r;
    };
    if (!b.dir.isValid())
        return fail(testing::AssertionFailure() << "no temporary folder");

    // Every file of the run stays in the folder: settings, single-copy lock, new shows.
    const QString home = b.dir.filePath(QStringLiteral("home"));
    const QString runtime = b.dir.filePath(QStringLiteral("runtime"));
    b.documents = QDir(home).filePath(QStringLiteral("Documents"));
    QDir().mkpath(b.documents);
    QDir().mkpath(runtime);
    // The XDG rules ask for a runtime folder that only its owner can enter.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(home).filePath(QStringLiteral(".config"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const QString settingsFile = b.dir.filePath(QStringLiteral("settings.ini"));
    // The bench's own values are set first, so the test's callback sees them and may override
    // them.
    if (!writeProgramSettings(settingsFile, [&options](Settings &s) {
            s.audio.driverType = 0;
            s.audio.sampleRate = float(options.sampleRate);
            if (options.settings)
                options.settings(s);
        }))
        return fail(testing::AssertionFailure() << "the settings file was not written");
    qputenv("KVX_SETTINGS_FILE", QFile::encodeName(settingsFile));

    QElapsedTimer wall;
    wall.start();
    // Before anything of the program exists: its timers bind to the clock in use when
    // they are made, and the engine opens the devices listed here.
    b.clock = new VirtualTimerClock;
    // Installed before the start-up, whose questions must already reach the scripts.
    setPrompter(&b.prompter);
    // The count is captured by value because the lister stays with the engine after the options
    // are gone.
    audioEngine().wave().setDeviceLister([n = options.outputs] { return offlineDevices(n); });
    // The integrity check's window waits for nothing on the bench, and answers its own
    // questions as in a headless run (a test that clicks its buttons switches that off).
    MediaScanWindow::setStartDelayMs(0);
    MediaScanWindow::setCloseDelayMs(0);
    setMediaCheckUnattended(true);

    setProgramIdentity();
    registrycontrols::reportSettingsProblemsToPrompter();
    b.startup = new ApplicationStartup(nullptr);
    bool finished = false;
    QObject::connect(b.startup, &ApplicationStartup::finished, [&finished] { finished = true; });
    HiddenPaints hiddenPaints;
    qApp->installEventFilter(&hiddenPaints);
    if (!b.startup->start(commandLineText({}), b.documents))
        return fail(testing::AssertionFailure() << "the start-up did not begin");
    // Takes a snapshot of the windows and keeps it only if something differs from the last one.
    auto noteStep = [&b, &hiddenPaints] {
        StartupStep step {
            b.clock->nowMs(),  KVX().isVisible(), KVX().isVisible() && KVX().takesInput(), {}, {},
            hiddenPaints.names
        };
        for (const QMdiSubWindow *frame : KVX().mdiArea()->subWindowList()) {
            // By class: a caption may change once the window shows.
            const QObject *w
                = frame->widget() ? static_cast<const QObject *>(frame->widget()) : frame;
            const QString name = QString::fromLatin1(w->metaObject()->className());
            step.built << name;
            if (frame->isVisible())
                step.shown << name;
        }
        // The main window's own windows outside the MDI area (made hidden, shown as tools).
        for (const QWidget *w : KVX().findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isWindow())
                step.built << QString::fromLatin1(w->metaObject()->className());
        // The time is left out of the comparison, otherwise each slice would add a step. A state
        // that lasts twenty slices gives one entry, stamped with the first of them.
        const std::vector<StartupStep> &steps = b.startupSteps;
        if (steps.empty() || steps.back().mainShown != step.mainShown
            || steps.back().mainTakesInput != step.mainTakesInput
            || steps.back().built != step.built || steps.back().shown != step.shown
            || steps.back().paintedHidden != step.paintedHidden)
            b.startupSteps.push_back(std::move(step));
    };
    // The limit is virtual time, so a start-up that hangs is given up after a bounded number of
    // slices: at 10 ms each, 60000 ms is 6000 turns from a clock at zero. No sound is rendered
    // here.
    while (!finished && b.clock->nowMs() < kStartupLimitMs) {
        QCoreApplication::processEvents();
        b.clock->advance(kSliceMs);
        noteStep();
    }
    qApp->removeEventFilter(&hiddenPaints);
    // The connected lambda writes to a local variable, so the connection has to go before the
    // function returns. Doing it ahead of the check covers the timeout as well.
    QObject::disconnect(b.startup, &ApplicationStartup::finished, nullptr, nullptr);
    if (!finished)
        return fail(testing::AssertionFailure() << "the start-up did not end");
    b.startupMs = double(wall.nsecsElapsed()) / 1e6;
    std::fprintf(stderr, "bench: the program started in %.0f ms (%lld ms on its clock)\n",
                 b.startupMs, static_cast<long long>(b.clock->nowMs()));
    // Recordings begin at the end of the start-up, not at the clock's zero.
    clearRendered();
    return b.started;
}

double ProgramBench::startupMs()
{
    return bench().startupMs;
}

const std::vector<StartupStep> &ProgramBench::startupSteps()
{
    return bench().startupSteps;
}

ApplicationStartup &ProgramBench::startup()
{
    return *bench().startup;
}

ScriptedPrompter &ProgramBench::prompter()
{
    return bench().prompter;
}

VirtualTimerClock &ProgramBench::clock()
{
    return *bench().clock;
}

QString ProgramBench::folder()
{
    return bench().documents;
}

QString ProgramBench::path(const QString &name)
{
    return QDir(folder()).filePath(name);
}

void ProgramBench::SetUp()
{
    // Cheap after the first test, as the running program is reused. The modal checks come before
    // the new show, because a window left open would catch the command that makes it.
    ASSERT_TRUE(startProgram());
    // A window a test left open over the main window would take what the next one does.
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "a modal window is still open";
    ASSERT_EQ(showData().workspaceLayout.modalOpen, 0) << "a window still locks the main one";
    ASSERT_TRUE(newShow());
}

void ProgramBench::TearDown()
{
    // What a test left playing stops with the next test's new show; nothing to do here.
}

// --- Shows -------------------------------------------------------------------------------------

ShowData ProgramBench::benchShow(int buses)
{
    // Builds the data in memory only. Nothing reaches the program until the show is passed to
    // openShow().
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, buses);
    return show;
}

PlayerEntry &ProgramBench::addAudioCue(ShowData &show, int cue, const QString &file, int player,
                                       int bus)
{
    // at() throws for a cue number the show does not have, so the cue must exist first.
    CueRecord &c = show.cueArray.at(size_t(cue));
    // Column 0 means the cue has no players yet. The first call adds a column, and later calls for
    // the same cue reuse it, so several players can be put on one cue.
    if (c.playerColumn == 0)
        c.playerColumn = int16_t(show.playerEntries.addColumn());
    PlayerEntry &e = show.playerEntries.entry(player, c.playerColumn);
    e.fileName = QFileInfo(file).fileName();
    e.filePath = file;
    e.fileDateTime = AudioFileCheck::fileDateText(file);
    e.inUse = -1;
    e.routingType = 0;
    e.patch = int16_t(bus);
    return e;
}

QString ProgramBench::tone(const QString &name, double seconds, double hz, double amplitude)
{
    const int rate = bench().fallbackRate;
    // Half a second at 48000 Hz gives 24000 frames, hence 48000 samples in the buffer.
    const int64_t frames = int64_t(std::llround(seconds * rate));
    std::vector<float> samples(size_t(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) {
        // The phase is worked out anew from the frame number, so rounding errors do not add up
        // over a long tone. Both channels get the same value.
        const float v = float(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
        samples[size_t(2 * i)] = samples[size_t(2 * i + 1)] = v;
    }
    const QString file = path(name);
    audio::WavWriter writer;
    const bool ok = writer.open(file, rate, 2, audio::WavSampleFormat::Float32)
        && writer.write(samples.data(), frames);
    // close() stands first in the condition so that it also runs after a failed open or write.
    EXPECT_TRUE(writer.close() && ok) << "cannot write " << file.toStdString();
    return file;
}

void ProgramBench::declineSaving()
{
    // Scripted only when the program is going to ask. An answer nobody takes would stay queued and
    // could answer a later box of that title.
    if (!shellState().showFileName.isEmpty() && showCommands().showChanged())
        prompter().answer(QStringLiteral("Close File"), PromptAnswer::No);
}

testing::AssertionResult ProgramBench::newShow()
{
    declineSaving();
    const testing::AssertionResult ran = command(QStringLiteral("mnuNew"));
    // Drops leftover scripts and the boxes of the change of show, so a test begins with an empty
    // record. It runs before the result is looked at, so a failed command leaves nothing behind
    // either.
    prompter().clear();
    clearRendered();
    if (!ran)
        return ran;
    if (shellState().showFileName != newShowFileName())
        return testing::AssertionFailure()
            << "File > New > Show left the show " << shellState().showFileName.toStdString();
    return testing::AssertionSuccess();
}

testing::AssertionResult ProgramBench::openShow(const ShowData &show, const QString &name)
{
    // Saving works on a copy, so the caller's show stays as it was and can be changed and opened
    // again.
    ShowData copy = show;
    const QString file = path(name);
    if (saveShowFile(copy, file) == 0)
        return testing::AssertionFailure() << "the show was not written to " << file.toStdString();
    return openShowFile(file);
}

testing::AssertionResult ProgramBench::openShowFile(const QString &file)
{
    declineSaving();
    prompter().choosePath(QStringLiteral("Open Show..."), file);
    const testing::AssertionResult ran = command(QStringLiteral("mnuOpen"));
    clearRendered();
    if (!ran)
        return ran;
    // Compared as text, so the path must be spelled the way the program keeps it. The boxes listed
    // in the message often tell why the opening was given up.
    if (shellState().showFilePath != file)
        return testing::AssertionFailure()
            << "File > Open Show did not open " << file.toStdString()
            << " (boxes: " << prompter().titles().join(QStringLiteral(", ")).toStdString() << ")";
    return testing::AssertionSuccess();
}

// --- Commands and keys --------------------------------------------------------------------------

testing::AssertionResult ProgramBench::command(const QString &name)
{
    MainWindow &main = KVX();
    // Menu items are searched before tool-bar buttons, so an item wins when both carry the name.
    QAction *action = main.menuAction(name);
    if (action && action->menu())
        return testing::AssertionFailure() << name.toStdString() << " is a menu, not a command";
    if (!action)
        action = main.toolbarButton(name);
    if (!action)
        return testing::AssertionFailure()
            << "no menu item or tool-bar button is named " << name.toStdString();
    if (const QString why = unreachable(action); !why.isEmpty())
        return testing::AssertionFailure()
            << name.toStdString() << " cannot be clicked: " << why.toStdString();
    // trigger() bypasses mouse and menus, which is why the check above has to establish that an
    // operator could have clicked here.
    action->trigger();
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

testing::AssertionResult ProgramBench::playerEditorButton(const char *name)
{
    if (!command(QStringLiteral("mnuDsplayer")))
        return testing::AssertionFailure() << "the player editor did not open";
    QWidget *editor = window(QStringLiteral("wavPlayer"));
    auto *button = editor ? editor->findChild<QToolButton *>(QLatin1String(name)) : nullptr;
    if (!button)
        return testing::AssertionFailure() << "the player editor has no button " << name;
    // Put to 1 before the click, so the button does not start from a number an earlier test left
    // in the box.
    editor->findChild<QSpinBox *>()->setValue(1);
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

testing::AssertionResult ProgramBench::press(const QString &windowName, const Keys &keys)
{
    // Focus stays where activation puts it, as after a click on the caption. The overload for a
    // widget moves it to that widget instead.
    QWidget *w = window(windowName);
    if (!w)
        return testing::AssertionFailure() << "no window " << windowName.toStdString();
    if (const testing::AssertionResult active = activate(w); !active)
        return active;
    return sendKeys(w, keys.sequence);
}

testing::AssertionResult ProgramBench::press(QWidget *widget, const Keys &keys)
{
    if (!widget)
        return testing::AssertionFailure() << "no widget";
    if (const testing::AssertionResult active = activate(widget); !active)
        return active;
    // Set after activation, which may itself move the focus.
    widget->setFocus(Qt::MouseFocusReason);
    return sendKeys(widget, keys.sequence);
}

testing::AssertionResult ProgramBench::dropFiles(QWidget *target, const QStringList &paths)
{
    if (!target)
        return testing::AssertionFailure() << "no drop target";
    // The events hold only a pointer to this object. It may live on the stack because sendEvent()
    // delivers before it returns.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    // In the target's own coordinates, as Qt expects for drag events.
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A drop follows only an accepted drag, as with a real mouse, so a refusal ends here and no
    // drop is sent.
    if (!enter.isAccepted())
        return testing::AssertionFailure() << "the drop target refused the drag";
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

// --- Time and sound -----------------------------------------------------------------------------

void ProgramBench::advance(int64_t ms)
{
    while (ms > 0) {
        // A span is cut into full slices and a rest: 25 ms runs as 10, 10 and 5. Zero or a
        // negative span does nothing.
        const int step = int(std::min<int64_t>(ms, kSliceMs));
        renderSlice(step);
        ms -= step;
    }
}

int64_t ProgramBench::nowMs()
{
    return bench().clock->nowMs();
}

const RenderedBus &ProgramBench::rendered(int bus)
{
    Bench &b = bench();
    // Makes the recording on first use. The reference stays valid while more buses are added, but
    // not beyond clearRendered().
    auto [it, made] = b.buses.try_emplace(bus);
    if (made) {
        it->second.sampleRate = renderRate();
        // Reaches back to when recording began: with the clock at 5000 ms and 48000 frames
        // recorded at 48000 Hz, the start is 4000 ms. The silence added next fills that second, so
        // the new bus lines up with the older ones.
        it->second.startMs = b.clock->nowMs() - b.recordedFrames * 1000 / renderRate();
        it->second.frames.assign(size_t(b.recordedFrames) * 2, 0.f);
    }
    return it->second;
}

double ProgramBench::peakDb(int bus, int64_t sinceMs)
{
    const RenderedBus &r = rendered(bus);
    // Turns a clock time into a frame: 4500 ms in a recording that starts at 4000 ms is frame
    // 24000 at 48000 Hz, so the scan starts at sample 48000. A time before the start counts from
    // the beginning.
    const int64_t first
        = std::max<int64_t>(0, (sinceMs - r.startMs) * int64_t(r.sampleRate) / 1000);
    float peak = 0.f;
    for (size_t i = size_t(first) * 2; i < r.frames.size(); ++i)
        peak = std::max(peak, std::fabs(r.frames[i]));
    // The logarithm of zero has no finite value, so silence gets its own constant, as does a time
    // past the end of the recording. A peak of 1.0 is 0 dB, and 0.5 is about -6 dB.
    return peak > 0.f ? 20.0 * std::log10(double(peak)) : kSilenceDb;
}

void ProgramBench::clearRendered()
{
    Bench &b = bench();
    b.buses.clear();
    // With the count at zero, the next recording starts at the present clock time.
    b.recordedFrames = 0;
}

// --- What the operator sees ---------------------------------------------------------------------

int ProgramBench::currentCue()
{
    return clist().state().currentCueIndex;
}

QString ProgramBench::currentCueNumber()
{
    const int cue = currentCue();
    const std::vector<CueRecord> &cues = showData().cueArray;
    // Index 0 and an index past the end both mean no current cue and give an empty string.
    return cue > 0 && size_t(cue) < cues.size() ? cues[size_t(cue)].cueNumber : QString();
}

QStringList ProgramBench::listedCues()
{
    QStringList out;
    if (!cueListWindowExists())
        return out;
    // Read from the view's model, so rows scrolled out of sight are included.
    const QAbstractItemModel *m = cueListWindow().listView()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, CueListModel::Cue).data().toString();
    return out;
}

QStringList ProgramBench::listedRows()
{
    QStringList out;
    if (!cueListWindowExists())
        return out;
    const QTableView *view = cueListWindow().listView();
    const QAbstractItemModel *m = view->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        // Columns come in the model's order, which a user's rearranging of the headers does not
        // change. Hidden ones are left out, as the operator does not see them.
        for (int c = 0; c < m->columnCount(); ++c)
            if (!view->isColumnHidden(c))
                cells << m->index(r, c).data().toString();
        out << cells.join(QStringLiteral(" | "));
    }
    return out;
}

QWidget *ProgramBench::window(const QString &nameOrCaption)
{
    const QList<QWidget *> all = QApplication::allWidgets();
    // Object names go before captions, so a hidden window with the right name is preferred to a
    // visible one that only has it as its caption.
    const std::function<bool(const QWidget *)> matches[] = {
        [&](const QWidget *w) { return w->objectName() == nameOrCaption; },
        [&](const QWidget *w) { return w->windowTitle() == nameOrCaption; },
    };
    for (const auto &match : matches) {
        QWidget *found = nullptr;
        for (QWidget *w : all) {
            if (!isWindowContent(w) || !match(w))
                continue;
            // Within one pass a visible match wins at once. A hidden one is remembered and used
            // only if no visible one turns up.
            if (w->isVisible())
                return w;
            if (!found)
                found = w;
        }
        if (found)
            return found;
    }
    return nullptr;
}

namespace {

void textsOfView(const QAbstractItemView *view, QStringList &out)
{
    const QAbstractItemModel *m = view->model();
    // A Qt view may have no model set.
    if (!m)
        return;
    // Rows of a tree's top level and of a list or table; every column.
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (const QString t = m->index(r, c).data().toString(); !t.isEmpty())
                out << t;
}

} // namespace

QStringList ProgramBench::shownTexts()
{
    QStringList out;
    for (QWidget *w : QApplication::allWidgets()) {
        // Menus are passed over, so an open one does not mix its texts with those of the windows.
        if (!w->isVisible() || qobject_cast<QMenu *>(w))
            continue;
        // An MDI frame and its content both pass this test, so the same caption can appear twice.
        if (isWindowContent(w))
            out << w->windowTitle();
        // The first matching type decides, so a widget adds its text once. An editable combo box
        // still gives its text twice, since its inner line edit is a widget of its own in the
        // list.
        if (const auto *label = qobject_cast<QLabel *>(w))
            out << label->text();
        else if (const auto *line = qobject_cast<QLineEdit *>(w))
            out << line->text();
        else if (const auto *plain = qobject_cast<QPlainTextEdit *>(w))
            out << plain->toPlainText();
        else if (const auto *rich = qobject_cast<QTextEdit *>(w))
            out << rich->toPlainText();
        else if (const auto *button = qobject_cast<QAbstractButton *>(w))
            out << button->text();
        else if (const auto *combo = qobject_cast<QComboBox *>(w))
            out << combo->currentText();
        else if (const auto *view = qobject_cast<QAbstractItemView *>(w))
            textsOfView(view, out);
    }
    // Empty captions and labels say nothing to the operator and would only get in the way of
    // comparisons.
    out.removeAll(QString());
    return out;
}

QWidget *ProgramBench::cueListView()
{
    return cueListWindow().listView();
}

QStringList ProgramBench::openWindows()
{
    QStringList out;
    // MDI windows are children of the main window and not top-level, so the two loops do not list
    // the same window twice. The main window itself appears when it is visible.
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << w->windowTitle();
    for (const QMdiSubWindow *frame : KVX().mdiArea()->subWindowList())
        if (frame->isVisible())
            out << (frame->widget() ? frame->widget()->windowTitle() : frame->windowTitle());
    return out;
}

} // namespace kvx::test
