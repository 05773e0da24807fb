#pragma once
// What the "Audio Engine Info" window shows: the driver in use, the JACK server's buffer
// sizes, rate and output latency (nothing of them under the ALSA driver), the engine's load
// as a meter value and colour, and the devices' xrun and failure counts; and what its
// control-panel button starts. UI thread only.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace kvx {

class AudioEngine;

// The label texts; `asioEnabled` enables the JACK frame, its labels and the button.
struct DriverInfoTexts
{
    QString driverDescription;
    QString deviceName;
    QString deviceFile;
    QString minBuffer;
    QString maxBuffer;
    QString prefBuffer;
    QString sampleRate;
    QString latency;
    bool asioEnabled = false;
};

// The load meter: value 0..100, its bar colour as 0xRRGGBB and the text beside it.
struct EngineMeter
{
    int value = 0;
    uint32_t rgb = 0;
    QString text;
};

// Under/overruns, dropped records and failures of the devices the engine has open.
struct DeviceCountTexts
{
    QString xruns;
    QString dropped;
    QString failure;
};

class AudioDriverInfo
{
public:
    explicit AudioDriverInfo(AudioEngine &engine);

    // Opening: under JACK the driver figures are read again.
    void load();
    DriverInfoTexts texts() const;
    EngineMeter meter() const { return engineMeter(engineLoad()); }
    DeviceCountTexts counts() const;
    // The meter of a load in percent: held to 0..100, green below 70, yellow below 90, then
    // dark red.
    static EngineMeter engineMeter(float percent);

    // The button: the program the setting "jackControlPanel" names (with its arguments,
    // split as a command line but never run through a shell), else the driver's own answer.
    // False when a configured program could not be started.
    bool showControlPanel();
    // The configured command split into program and arguments (empty: none configured).
    QStringList controlPanelCommand() const;

private:
    float engineLoad() const;

    AudioEngine &m_engine;
};

} // namespace kvx
