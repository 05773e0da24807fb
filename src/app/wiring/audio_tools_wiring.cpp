/*
 * Runs the tone generator as a child window of the main window's MDI area and the engine
 * information as a modal window. The generator's window is registered with the workspace, which
 * creates it through toneWindow() when it is needed. The entry hooks let the audio set-up ask
 * whether the generator is visible, stop its tone and update its devices without knowing the
 * window.
 */
#include "app/wiring/audio_tools_wiring.h"
#include "app/wiring/wiring_order.h"

#include "audio/engine/audio_engine.h"
#include "audio/setup/tone_generator_entry.h"
#include "audio/tools/audio_driver_info.h"
#include "audio/tools/tone_generator.h"
#include "audio/tools/ui/audio_driver_info_window.h"
#include "audio/tools/ui/tone_generator_window.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/workspace.h"
#include "show/show_data.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace kvx {

namespace {

// Becomes null by itself when the window is destroyed, so the next opening loads the generator
// again and builds a new window.
QPointer<ToneGeneratorWindow> g_tone;
const QString kToneWindow = QStringLiteral("toneGenerator");

// Creates the window on first use, in the main window's MDI area. A generator that cannot
// load (no audio) said why; its window closes again at once.
ToneGeneratorWindow &toneWindow()
{
    if (!g_tone) {
        const bool loaded = toneGenerator().load();
        g_tone = new ToneGeneratorWindow(toneGenerator());
        QMdiSubWindow *frame = KVX().mdiArea()->addSubWindow(g_tone);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWindowTitle(g_tone->windowTitle());
        // The window's own close takes its frame (and so the window) with it.
        QObject::connect(g_tone, &ToneGeneratorWindow::closed, frame, [frame] {
            // `visible` is what the entry's visible() reads, so clearing it here tells the audio
            // set-up that the generator is gone.
            WindowLayout &e = showData().workspaceLayout.toneGenerator;
            e.loaded = 0;
            e.visible = 0;
            // Deferred because the signal comes from the window inside this frame; deleting the
            // frame at once would destroy the sender during its own signal.
            frame->deleteLater();
        });
        // Queued, so the close waits for the event loop and the caller still receives a live
        // window.
        if (!loaded)
            QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    }
    return *g_tone;
}

} // namespace

ToneGeneratorWindow *toneGeneratorWindow()
{
    return g_tone;
}

void openToneGenerator()
{
    // Without a window or a running engine, load() is called only for its message, and no empty
    // window flashes up.
    if (!g_tone && !audioEngine().audioEngineRunning) {
        toneGenerator().load(); // says there is no audio
        return;
    }
    workspace().openWindow(kToneWindow);
    workspace().focusWindow(kToneWindow);
}

void openAudioDriverInfo()
{
    AudioDriverInfo info(audioEngine());
    info.load();
    AudioDriverInfoWindow window(info, &KVX());
    window.exec();
}

void wireAudioTools(StartupServices &s)
{
    ToneGeneratorEntry &entry = toneGeneratorEntry();
    entry.visible = [] {
        return showData().workspaceLayout.toneGenerator.visible != 0;
    };
    entry.stopTone = [] {
        toneGenerator().stopTone();
    };
    entry.updateDevices = [] {
        toneGenerator().updateDevices();
    };
    // The first function creates the window on demand; the second only tells whether it exists and
    // must not create it.
    workspace().registerWindow(
        kToneWindow,
        mdiModuleWindow([] { return &toneWindow(); }, [] { return !g_tone.isNull(); }));
    s.mainWindowShown.add(wiringorder::audioTools, [] {
        KVX().setClickHandler(QStringLiteral("mnuToneGen"), [] { openToneGenerator(); });
        KVX().setClickHandler(QStringLiteral("mnuAsioInfo"), [] { openAudioDriverInfo(); });
    });
}

} // namespace kvx
