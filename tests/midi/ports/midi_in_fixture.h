/*
 * Builds a cue list, an output object and an input object over one port factory, and turns what
 * the inputs trigger into lines of text a test can compare. SetUp fills in the settings, opens the
 * outputs, wires the inputs to them and to the virtual clock, and opens the inputs last. A test
 * then injects bytes with send(), which drains the input queues, and reads hookCalls(). A derived
 * fixture moves to another backend by overriding factory() and configurePorts(), since the
 * settings are positions in that backend's device list.
 */
#pragma once
// The cue-list test show with the three MIDI inputs and the outputs on a loopback bus:
// device 0 plays the desk on the cue-control port, 1 the timecode source, 2 the control
// surface, 3 the device on output port A. Every hook records its call in `calls`.
#include "../../cuelist/cue_list_fixture.h"

#include "cuelist/cue_list_control.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"

#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "platform/midi/loopback_midi.h"
#include "platform/midi/midi_input_port.h"
#include "show/show_data.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include "support/qt_printers.h"

namespace kvx::test {

class MidiInFixture : public CueListFixture
{
public:
    // The values are bus indices, so they must follow the order in which configurePorts() adds the
    // devices.
    enum Device { Desk = 0, Mtc = 1, Surface = 2, EchoOut = 3 };

    void SetUp() override
    {
        CueListFixture::SetUp();
        setPrompter(&prompter);
        ms.noteTrig.fill(-1);
        ms.pcTrig.fill(-1);
        ms.midiGoDebounce = 200;
        ms.useDebounceTrigger = -1;
        show.midiCueTriggers.assign(130, MidiCueTrigger {});
        // Must come before both opens below, which read these settings. Being called from SetUp
        // rather than a constructor, it reaches a derived fixture's override.
        configurePorts();
        out = std::make_unique<MidiOut>(&factory(), &show, &ms);
        out->OpenMIDI();
        MidiIn::Wiring w;
        w.factory = &factory();
        w.show = &show;
        w.midiSettings = &ms;
        w.cueList = &list;
        w.out = out.get();
        w.timers = &clock;
        w.control = &control;
        in = std::make_unique<MidiIn>(w);
        // The hooks are in place before the inputs open, so no message can arrive ahead of its
        // recorder.
        recordHooks();
        in->MIDIINOpen();
    }

    void TearDown() override
    {
        // The inputs go first because their wiring holds a plain pointer to the outputs.
        in.reset();
        out.reset();
        setPrompter(nullptr);
        CueListFixture::TearDown();
    }

    virtual midi::MidiPortFactory &factory() { return bus; }
    // The port settings SetUp opens with.
    virtual void configurePorts()
    {
        for (const char *n : { "desk", "mtc", "surface", "echo" })
            bus.addDevice(QLatin1String(n));
        // Input settings count from 1, as 0 leaves a port closed: Surface is device 2, so its
        // setting is 3.
        ms.cueControlInPort = 1 + Desk;
        ms.mtcInPort = 1 + Mtc;
        ms.mixerControlInPort = 1 + Surface;
        // Output settings are shifted by one more, because 1 means the system port: device 3
        // becomes setting 5.
        show.midiPortASetting = 2 + EchoOut;
    }

    void recordHooks()
    {
        MidiInHooks &h = in->hooks();
        // The lambdas keep only the name's pointer, so pass string literals, which outlive the
        // hooks.
        const auto note = [this](const char *name) {
            return [this, name] {
                calls << QLatin1String(name);
            };
        };
        const auto withInt = [this](const char *name) {
            return [this, name](int v) {
                calls << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(v);
            };
        };
        h.stopKey = note("stopKey");
        h.backKey = note("backKey");
        h.restartShow = note("restart");
        h.nextAct = note("nextAct");
        h.stopAllPlayers = note("stopAll");
        h.pauseAllPlayers = note("pauseAll");
        h.resumeAllPlayers = note("resumeAll");
        h.fadeAllPlayers = withInt("fadeAll");
        h.highlightNext = withInt("highlightNext");
        h.highlightPrev = withInt("highlightPrev");
        h.fireTrigger = withInt("fireTrigger");
        h.prevPosition = withInt("prevPosition");
        h.nextPosition = withInt("nextPosition");
        h.timelineStopPlayback = note("tlStop");
        h.timelineStartPlayback = note("tlStart");
        h.timelineRestart = note("tlRestart");
        h.qframe = withInt("qframe");
        h.fframe = [this](const QString &a, const QString &b, const QString &c, const QString &d) {
            calls << QStringLiteral("fframe:%1,%2,%3,%4").arg(a, b, c, d);
        };
        h.receiveControllerMessage = [this](int s, int a, int b) {
            calls << QStringLiteral("mixer:%1,%2,%3").arg(s).arg(a).arg(b);
        };
        h.captureMidiControl = [this](int kind, int number) {
            calls << QStringLiteral("capture:%1,%2").arg(kind).arg(number);
            in->setMapCaptureActive(false); // capture ends after one message
        };
        h.monitorInput = [this](int s, int a, int b, const QString &sysex, const QString &ts) {
            // The time text is left out of the record, so expected strings do not depend on it.
            Q_UNUSED(ts);
            calls << QStringLiteral("monitor:%1,%2,%3,%4").arg(s).arg(a).arg(b).arg(sysex);
        };
    }

    static QByteArray bytes(std::initializer_list<int> b)
    {
        QByteArray out;
        for (int v : b)
            out.append(char(v));
        return out;
    }
    static QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text)); }

    // Lets the UI thread take what the ports queued.
    void pump()
    {
        // Bounded, so a queue that never empties cannot hang the test. The call after the loop
        // takes events posted during the last round.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            if (in->MIDIInput1().queuedCount() == 0 && in->MIDIInput2().queuedCount() == 0
                && in->MIDIRemoteIn().queuedCount() == 0)
                break;
        }
        QCoreApplication::processEvents();
    }
    // Runs the event loop until `done` or `timeoutMs` of real time; the virtual clock
    // follows real time meanwhile, so debounce times run as they would in the program.
    bool waitUntil(const std::function<bool()> &done, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        const int64_t base = clock.nowMs();
        while (!done()) {
            // Checked after `done`, so a condition that already holds succeeds even with a timeout
            // of 0. `done` runs once per round, and any side effects it has repeat.
            if (t.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Set from the starting point instead of adding steps: base 1000 with 35 ms elapsed
            // gives 1035.
            clock.advanceTo(base + t.elapsed());
        }
        return true;
    }
    void send(Device d, const QByteArray &message)
    {
        // Goes through the loopback bus, whatever factory() returns.
        bus.inject(d, message);
        pump();
    }
    // The calls of the MIDI hooks, without those of the cue list's own recorders.
    QStringList hookCalls() const
    {
        // The colon is part of the match, so "midi:..." is dropped while "mixer:..." and
        // "monitor:..." stay. A new hook must not record under one of these prefixes.
        static const QRegularExpression cueList(
            QStringLiteral("^(log|midi|osccurrent|oscnext|advance|dataonly|clock):"));
        QStringList out;
        for (const QString &c : calls)
            if (!cueList.match(c).hasMatch())
                out << c;
        return out;
    }

    // Declaration order matters here: each of these three is built from references to the ones
    // before it.
    CueListModel rows { list };
    CueListOperator op { list, rows };
    CueListControl control { list, op };
    midi::LoopbackMidiBus bus;
    ShowData show;
    MidiSettings ms;
    std::unique_ptr<MidiOut> out;
    std::unique_ptr<MidiIn> in;
};

} // namespace kvx::test
