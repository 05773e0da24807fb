/*
 * Drives a line-up tone on one selected output or, in slate mode, on all buses. Frequency,
 * attenuation and output setters check their index, store the value and, while a tone runs, call
 * runTone() again so the change is heard at once; notify() then lets the listener redraw. When
 * cycling, the timer calls cycleStep(), which goes through selectOutput() to runTone(), and that
 * restarts the timer for the next step. load() has to succeed first, as it sets the starting
 * values and fills the output list; unload() ends tone and cycling.
 */
#include "audio/tools/tone_generator.h"

#include "audio/engine/audio_engine.h"
#include "platform/numeric/numeric.h"
#include "platform/timer/periodic_timer.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "show/show_data.h"

namespace kvx {

namespace {

const QString kTitle = QStringLiteral("Tone Generator");

} // namespace

ToneGenerator::ToneGenerator(AudioEngine &engine, TimerService *timers)
    : m_engine(engine)
    , m_tone(engine)
    , m_cycleTimer(std::make_unique<PeriodicTimer>(timers))
{
    m_cycleTimer->setIntervalMs(2000);
    // The handler keeps a plain this, which stays valid because the object owns the timer and
    // cannot be copied.
    m_cycleTimer->setTimeoutHandler([this] { cycleStep(); });
}

ToneGenerator::~ToneGenerator() = default;

bool ToneGenerator::load()
{
    if (!m_engine.audioEngineRunning) {
        showMessage(PromptIcon::Information, kTitle, QStringLiteral("No audio stream available!"));
        return false;
    }
    // These are table indices: 1 picks 500 Hz and 2 picks -1500, in hundredths of a decibel. No
    // tone runs yet, so they only store values; setDisplayByOutput() also fills the list and
    // selects its first entry.
    setFrequency(1);
    setAttenuation(2);
    setDuration(QStringLiteral("2"));
    setDisplayByOutput(false);
    return true;
}

void ToneGenerator::unload()
{
    if (toneRunning)
        stopTone();
    m_cycling = false;
    m_cycleTimer->stop();
}

void ToneGenerator::updateDevices()
{
    if (toneRunning)
        stopTone();
    fillOutputList();
}

void ToneGenerator::runTone()
{
    // An index of 0 means no entry was ever selected; slate mode needs no selection, so it passes.
    if (outputIndex < 1 && !slateMode)
        return;
    if (m_cycling)
        m_cycleTimer->start(); // the next step comes one full interval after this start
    m_tone.runGenerator(outputIndex, slateMode, toneFrequency, toneAttenuation, displayByOutput);
    // Shown as running even when nothing sounds (an unmapped bus): the operator sees what
    // was asked for.
    toneRunning = -1;
    notify();
}

void ToneGenerator::stopTone()
{
    toneRunning = 0;
    m_tone.stopGenerator(0);
    notify();
}

void ToneGenerator::stopFromSettings()
{
    if (toneRunning)
        activate();
}

void ToneGenerator::activate()
{
    if (toneRunning) {
        stopTone();
        return;
    }
    declarations::beforeMessageBox();
    const PromptAnswer answer = showMessage(
        PromptIcon::Warning, kTitle,
        QStringLiteral("Be aware this action can cause extremely high output levels from the "
                       "system. Ensure all speakers and amplifiers are prepared accordingly. "
                       "Also be aware this action stops any currently playing files.\r\n\n"
                       "Are you sure you want to continue?"),
        PromptButtons::YesNo);
    declarations::afterMessageBox();
    if (answer != PromptAnswer::No)
        runTone();
}

void ToneGenerator::slate()
{
    // The tone is stopped under the old mode and started again under the new one. Leaving slate
    // mode with an empty list has no output to return to, so the tone then stays off.
    bool wasRunning = toneRunning != 0;
    if (wasRunning)
        stopTone();
    if (slateMode) {
        slateMode = 0;
        if (m_selected < 0)
            wasRunning = false;
    } else {
        slateMode = -1;
    }
    if (wasRunning)
        runTone();
    notify();
}

void ToneGenerator::setFrequency(int index)
{
    if (index < 0 || size_t(index) >= kFrequencies.size())
        return;
    toneFrequency = kFrequencies[size_t(index)];
    if (toneRunning)
        runTone();
    notify();
}

void ToneGenerator::setAttenuation(int index)
{
    if (index < 0 || size_t(index) >= kAttenuations.size())
        return;
    toneAttenuation = kAttenuations[size_t(index)];
    if (toneRunning)
        runTone();
    notify();
}

void ToneGenerator::setDisplayByOutput(bool byOutput)
{
    // A list of other outputs: whatever ran stops, whichever entry comes first.
    if (toneRunning)
        stopTone();
    displayByOutput = byOutput ? -1 : 0;
    fillOutputList();
}

void ToneGenerator::selectOutput(int listIndex)
{
    if (listIndex < 0 || listIndex >= m_outputs.size())
        return;
    m_selected = listIndex;
    outputIndex = int16_t(listIndex + 1);
    if (toneRunning)
        runTone();
    notify();
}

void ToneGenerator::setCycling(bool pressed)
{
    m_cycling = pressed;
    m_cycleTimer->setEnabled(pressed);
    notify();
}

void ToneGenerator::setDuration(const QString &seconds)
{
    bool ok = false;
    const double s = seconds.trimmed().toDouble(&ok);
    if (!ok || s <= 0)
        return;
    // "2" gives 2000 ms and " 0.5 " gives 500 ms; text that is no number, zero or negative keeps
    // the old interval.
    m_cycleTimer->setIntervalMs(numeric::roundToInt(s * 1000.0));
    notify();
}

int64_t ToneGenerator::cycleIntervalMs() const
{
    return m_cycleTimer->intervalMs();
}

bool ToneGenerator::cycleTimerRunning() const
{
    return m_cycleTimer->isEnabled();
}

void ToneGenerator::cycleStep()
{
    if (!toneRunning || slateMode || m_outputs.isEmpty())
        return;
    // Steps to the next entry and wraps: with four entries, 0, 1, 2, 3, then 0 again.
    selectOutput(m_selected + 1 >= m_outputs.size() ? 0 : m_selected + 1);
}

void ToneGenerator::fillOutputList()
{
    m_outputs.clear();
    m_selected = -1;
    const auto &map = m_engine.show().busMap;
    const QString dash = QStringLiteral(" - ");
    // Entry 0 of the map is not listed. outputIndex therefore equals the bus number in the bus
    // list, while by output bus b takes 2b-1 (left) and 2b (right): bus 2 is index 2 in one list,
    // 3 and 4 in the other. Callers stop the tone first for that reason.
    for (size_t b = 1; b < map.size(); ++b) {
        const BusMapping &bus = map[b];
        const QString output = m_engine.busOutputName(int(b));
        if (displayByOutput) {
            m_outputs << bus.leftName + dash + output << bus.rightName + dash + output;
        } else {
            m_outputs << bus.busName + dash + output;
        }
    }
    if (!m_outputs.isEmpty())
        selectOutput(0);
    notify();
}

void ToneGenerator::notify()
{
    if (changed)
        changed();
}

ToneGenerator &toneGenerator()
{
    static ToneGenerator generator(audioEngine());
    return generator;
}

} // namespace kvx
