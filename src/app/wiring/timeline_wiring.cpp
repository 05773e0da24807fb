#include "app/wiring/timeline_wiring.h"
#include "app/wiring/wiring_order.h"

#include "audio/control/audio_control.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/ui/timeline_window.h"
#include "cuelist/cue_list.h"
#include "midi/ports/midi_in.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/system_commands.h"
#include "triggers/triggers_service.h"

#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

namespace kvx {

namespace {

std::unique_ptr<TimelineModel> g_model;
QPointer<TimelineWindow> g_window;

WindowLayout &layout()
{
    return showData().workspaceLayout.timeline;
}

bool shown()
{
    return layout().visible != 0;
}

void fillServices(TimelineServices &s)
{
    s.measureName = [](const QString &text) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(8.25);
        return int32_t(QFontMetrics(font).horizontalAdvance(text));
    };
    s.playFromCursor = [](int column, int64_t cursorMs, int cue) {
        audioControl().playTimelineTrack(column, int32_t(cursorMs), cue);
    };
    s.stopAllPlayers = [] {
        audioControl().stopAllPlayers();
    };
    s.fadeCorrected = [](int track) {
        AudioViewHooks &v = audioControl().views;
        if (timelineModel().shownCueIndex() == clist().state().selectedCueIndex
            && AudioViewHooks::ask(v.wavPlayerLoaded))
            AudioViewHooks::tell(v.updateWavPlayer, true, track);
    };
}

TimelineWindow &window()
{
    if (!g_window) {
        // The track colours are built once per opening of the window.
        timelineModel().applyTrackTheme(settings().appearance.timelineColourTheme);
        g_window = new TimelineWindow(timelineModel());
        QMdiSubWindow *frame = KVX().mdiArea()->addSubWindow(g_window);
        // Closing hides the window: a scan under way keeps its label.
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        frame->setWindowTitle(g_window->windowTitle());
        frame->setGeometry(0, 0, 1000, 600);
        QObject::connect(g_window, &TimelineWindow::refreshRequested, [] {
            timelineModel().commandStopPlayback();
            showTimeline();
        });
        QObject::connect(g_window, &TimelineWindow::closed, [] {
            layout().visible = 0;
            layout().loaded = 0;
        });
    }
    return *g_window;
}

QString cueText(int cue)
{
    const std::vector<CueRecord> *cues = clist().cueArray();
    if (!cues || cue < 0 || size_t(cue) >= cues->size())
        return {};
    const CueRecord &r = (*cues)[size_t(cue)];
    if (cue == 0)
        return QStringLiteral(" TOP OF SHOW [LOCKED]");
    return QStringLiteral(" ") + r.cueNumber + QStringLiteral(" - ") + r.description;
}

int columnOf(int cue)
{
    const std::vector<CueRecord> *cues = clist().cueArray();
    return cues && cue >= 0 && size_t(cue) < cues->size() ? (*cues)[size_t(cue)].playerColumn : 0;
}

} // namespace

TimelineModel &timelineModel()
{
    if (!g_model) {
        g_model = std::make_unique<TimelineModel>(showData().playerEntries,
                                                  audioControl().playerCount());
        fillServices(g_model->services);
    }
    return *g_model;
}

TimelineWindow *timelineWindow()
{
    return g_window;
}

void showTimeline()
{
    const int cue = clist().state().selectedCueIndex;
    const int column = columnOf(cue);
    const std::vector<CueRecord> *cues = clist().cueArray();
    const QString number = cues && cue >= 0 && size_t(cue) < cues->size()
        ? (*cues)[size_t(cue)].cueNumber
        : QString();
    TimelineModel &m = timelineModel();
    if (!m.mayShow(cue, column, number, shown() && g_window && g_window->isVisible()))
        return;
    TimelineWindow &w = window();
    w.setDarkTheme(settings().appearance.darkTheme != 0);
    w.parentWidget()->show();
    w.show();
    layout().loaded = -1;
    layout().visible = -1;
    m.showCue(cue, column);
    if (cue == 0) {
        // The header cue has no tracks to play from.
        m.cueDeleted();
        w.showNoCue();
    } else {
        w.showCueTracks(cueText(cue));
    }
}

void wireTimeline(StartupServices &s)
{
    AudioViewHooks &v = audioControl().views;
    v.timelineLoaded = [] {
        return layout().loaded != 0;
    };
    v.timelineReady = [] {
        return !g_window.isNull();
    };
    v.timelineVisible = shown;
    v.timelineStopPlayback = [] {
        timelineModel().commandStopPlayback();
    };
    v.timelineTrackLengthMs = [](int t) {
        return timelineModel().returnTrackFileLengthMs(t);
    };
    v.timelineTrackRate = [](int t) {
        return timelineModel().returnTrackSampleRate(t);
    };
    v.timelineTrackWidth = [](int t) {
        return timelineModel().returnTrackDrawWidth(t);
    };
    v.timelineStartComplete = [] {
        timelineModel().playbackStarted();
    };

    MidiInHooks &in = midiin().hooks();
    in.timelineStopPlayback = [] {
        timelineModel().commandStopPlayback();
    };
    in.timelineStartPlayback = [] {
        timelineModel().commandStartPlayback();
    };
    in.timelineRestart = [] {
        timelineModel().commandRestart();
    };
    SystemCommandHooks &h = systemCommands().hooks();
    h.timelineVisible = shown;
    h.timelineStartPlayback = [] {
        timelineModel().commandStartPlayback();
        return true;
    };
    clist().hooks().timelineCueDeleted = [] {
        if (!shown())
            return true;
        timelineModel().cueDeleted();
        if (g_window)
            g_window->showNoCue();
        return true;
    };

    workspace().registerWindow(
        QStringLiteral("timeline"),
        mdiModuleWindow([] { return &window(); }, [] { return !g_window.isNull(); }));
    s.mainWindowShown.add(wiringorder::timeline, [] {
        KVX().setClickHandler(QStringLiteral("mnuTimeline"), [] { showTimeline(); });
    });
}

} // namespace kvx
