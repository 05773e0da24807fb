/*
 * Turns the state of the audio engine into texts for an information window, and starts a control
 * panel. The active driver type chooses the source: type 1 has figures read from its driver, type
 * 0 gets fixed placeholder texts. load() refreshes those figures and texts() only formats what the
 * engine holds, so load() comes first when fresh values are wanted.
 */
#include "audio/tools/audio_driver_info.h"

#include "audio/engine/audio_engine.h"
#include "audio/engine/wave_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_library.h"
#include "platform/numeric/numeric.h"
#include "platform/registry/registry_key.h"
#include "platform/registry/settings_path.h"
#include "show/settings/setting_table.h"

#include <QProcess>

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// The switch has no default, so a compiler can warn when a new failure kind lacks a text. A value
// outside the list gives an empty string.
QString failureText(audio::DeviceFailure why)
{
    switch (why) {
    case audio::DeviceFailure::None:
        return QStringLiteral("None");
    case audio::DeviceFailure::ServerShutdown:
        return QStringLiteral("Server shut down");
    case audio::DeviceFailure::RecoveryFailed:
        return QStringLiteral("Write error not recovered");
    case audio::DeviceFailure::Stalled:
        return QStringLiteral("Device stalled");
    }
    return {};
}

} // namespace

AudioDriverInfo::AudioDriverInfo(AudioEngine &engine)
    : m_engine(engine)
{
}

void AudioDriverInfo::load()
{
    if (m_engine.active().activeDriverType == 1)
        m_engine.asio().readDriverInfo();
}

// For a driver type other than 0 and 1 only the description is filled; the other texts stay empty
// and asioEnabled stays false.
DriverInfoTexts AudioDriverInfo::texts() const
{
    DriverInfoTexts t;
    const int16_t driver = m_engine.active().activeDriverType;
    t.driverDescription = AudioEngine::driverName(driver);
    if (driver == 0) {
        t.deviceName = t.deviceFile = QStringLiteral("ASIO Driver not in use");
        t.minBuffer = t.maxBuffer = t.prefBuffer = QStringLiteral("0");
        t.sampleRate = QStringLiteral("0Hz");
        t.latency = QStringLiteral("0ms");
    } else if (driver == 1) {
        const WaveEngineAsio &a = m_engine.asio();
        const QString samples = QStringLiteral(" samples");
        t.deviceName = a.asioDriverName;
        t.deviceFile = a.asioDriverFile;
        t.minBuffer = QString::number(qint64(a.asioBufferMin)) + samples;
        t.maxBuffer = QString::number(qint64(a.asioBufferMax)) + samples;
        t.prefBuffer = QString::number(qint64(a.asioBufferPref)) + samples;
        t.sampleRate = QString::number(qint64(a.asioRate)) + QStringLiteral(" Hz");
        t.latency = QString::number(a.asioOutputLatency, 'f', 1) + QStringLiteral(" ms");
        t.asioEnabled = true;
    }
    return t;
}

EngineMeter AudioDriverInfo::engineMeter(float percent)
{
    EngineMeter m;
    // NaN and infinity become 0 before rounding, since they have no integer value. Clamping comes
    // last, so 130.2 shows as 100.
    m.value = std::clamp(numeric::roundToInt(std::isfinite(percent) ? percent : 0.f), 0, 100);
    // The thresholds see the rounded value: a load of 69.6 becomes 70 and is already yellow.
    m.rgb = m.value >= 90 ? 0xC00000u : m.value >= 70 ? 0xFFFF00u : 0x80FF80u;
    m.text = QString::number(m.value) + QLatin1Char('%');
    return m;
}

float AudioDriverInfo::engineLoad() const
{
    return m_engine.library().cpuLoad();
}

// Adds up the counts of the active driver's devices: a single one for type 1, otherwise numbers 1
// to deviceCount. Devices without an id, or unknown to the library, are skipped. Two devices with
// 3 and 4 xruns show 7.
DeviceCountTexts AudioDriverInfo::counts() const
{
    std::vector<audio::DeviceId> ids;
    if (m_engine.active().activeDriverType == 1) {
        ids.push_back(m_engine.asio().libraryDevice());
    } else {
        for (int i = 1; i <= m_engine.deviceCount; ++i)
            ids.push_back(m_engine.wave().libraryDevice(i));
    }
    audio::DeviceCounts sum;
    for (audio::DeviceId id : ids) {
        const audio::AudioDevice *d = id ? m_engine.library().device(id) : nullptr;
        if (!d)
            continue;
        const audio::DeviceCounts c = d->counts();
        sum.xruns += c.xruns;
        sum.droppedEvents += c.droppedEvents;
        // Failures cannot be added, so the first device that reports one decides the text and
        // later ones do not replace it.
        if (sum.failure == audio::DeviceFailure::None)
            sum.failure = c.failure;
    }
    return { QString::number(sum.xruns), QString::number(sum.droppedEvents),
             failureText(sum.failure) };
}

// The settings file is loaded anew at each call, so a changed command counts from the next press.
// A file that does not load or a missing section gives an empty list, the same as no command.
QStringList AudioDriverInfo::controlPanelCommand() const
{
    registry::RegistryStore store(registry::settingsFilePath());
    if (!store.load())
        return {};
    const registry::RegistryKey key = registry::RegistryKey::open(
        store, registrycontrols::sectionKeyPath(registrycontrols::SettingsSection::Audio));
    if (!key.isOpen())
        return {};
    // Splitting keeps quoted parts together: a setting of panel --card 1 gives three entries, the
    // program first.
    return QProcess::splitCommand(registry::regReadString(key, QStringLiteral("jackControlPanel")));
}

bool AudioDriverInfo::showControlPanel()
{
    QStringList command = controlPanelCommand();
    if (command.isEmpty()) {
        // The result of the driver's own panel is not known here, so this path reports true
        // whatever happens.
        m_engine.asio().showControlPanel();
        return true;
    }
    // takeFirst() needs a list that is not empty, which the test above ensures. What remains in
    // `command` is the arguments.
    const QString program = command.takeFirst();
    return QProcess::startDetached(program, command);
}

} // namespace kvx
