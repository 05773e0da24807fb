/*
 * Holds the working copy of the audio settings between load() and close(). load() resolves the
 * stored driver and device into an output list, which the bus rows then take their output names
 * from. A later change of driver or device rebuilds that output list and renames the rows'
 * outputs. close() first runs the checks that can stop it, then writes to the show and the
 * settings, and then calls the services that store the settings and restart the engine. The
 * services are optional callbacks, each tested before it is called.
 */
#include "audio/setup/audio_setup.h"

#include "audio/engine/player_state.h"
#include "audio/setup/setup_failure.h"
#include "audio/setup/show_bus_upkeep.h"
#include "platform/ui/prompter.h"
#include "show/settings/audio_settings.h"
#include "show/show_data.h"

#include <cmath>

namespace kvx {

namespace {

const QString kSetupTitle = QStringLiteral("Audio Setup");
const QString kAllDevices = QStringLiteral("All Available Devices");
const QString kNoDevice = QStringLiteral("<No Device>");

// The number the leading characters spell (digits and one decimal point); 0 for none.
double leadingNumber(const QString &text)
{
    // Reading stops at the first other character, at a second point or after 12 characters: "12.5
    // sec" gives 12.5 and "1.2.3" gives 1.2. A minus sign is not accepted, so "-3" gives 0.
    qsizetype end = 0;
    bool point = false;
    const QString t = text.trimmed();
    while (end < t.size() && end < 12
           && (t[end].isDigit() || (!point && t[end] == QLatin1Char('.')))) {
        point = point || t[end] == QLatin1Char('.');
        ++end;
    }
    return t.left(end).toDouble();
}

// The tolerance lets a setting stored as a float and widened to double still match its list value.
// -1 means the stored value is none of the items.
int indexOfValue(const std::vector<double> &values, double stored)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::abs(values[i] - stored) < 1e-4)
            return int(i);
    }
    return -1;
}

} // namespace

bool anyPlayerPlaying(const PlayerTable &players)
{
    for (const PlayerState &state : players.states) {
        if (state.playing != 0)
            return true;
    }
    return false;
}

// The position in this list is the driver number setDriver() takes: 0 or 1.
QStringList AudioSetup::driverNames()
{
    return { QStringLiteral("Windows Soundsystem"), QStringLiteral("ASIO") };
}

// Each text must stand at the same position as its value in listValues(). setSelection() checks an
// index against this list and saveSettings() uses it on the other, so the two must also have equal
// lengths.
QStringList AudioSetup::listItems(List list)
{
    switch (list) {
    case BufferSize:
        return { "1 sec", "2 sec", "4 sec" };
    case FileBuffer:
        return { "64KB", "128KB", "256KB", "512KB", "1024KB" };
    case AsioBuffer:
        return { "64 smp", "128 smp", "256 smp", "512 smp", "1024 smp", "2048 smp", "4096 smp" };
    case SampleRate:
        return { "44100Hz", "48000Hz", "88200Hz", "96000Hz", "192000Hz" };
    case PlayerLevel:
        return { "0dB", "-6dB", "-12dB", "-18dB", "-24dB", "-40dB" };
    case XFadeCurve:
        return { "-3.0dB", "-4.5dB", "-6.0dB" };
    case CancelLoop:
        return { "Cancel active and upcoming loops", "Cancel active loops only" };
    case ListCount:
        break;
    }
    return {};
}

// These are the numbers as stored, which are not always those the texts show: the two buffer lists
// hold a code counted from 1 (3 is "256KB" in FileBuffer), and XFadeCurve holds positive numbers
// for texts with a minus sign.
std::vector<double> AudioSetup::listValues(List list)
{
    switch (list) {
    case BufferSize:
        return { 1, 2, 4 };
    case FileBuffer:
        return { 1, 2, 3, 4, 5 };
    case AsioBuffer:
        return { 1, 2, 3, 4, 5, 6, 7 };
    case SampleRate:
        return { 44100, 48000, 88200, 96000, 192000 };
    case PlayerLevel:
        return { 0, -6, -12, -18, -24, -40 };
    case XFadeCurve:
        return { 3.0, 4.5, 6.0 };
    case CancelLoop:
        return { 0, 1 };
    case ListCount:
        break;
    }
    return {};
}

AudioSetup::AudioSetup(ShowData &show, AudioSettings &settings, AudioSetupServices services)
    : m_show(show)
    , m_settings(settings)
    , m_services(std::move(services))
{
    // Zero would mean the first item of each list, and saving before a load would then overwrite
    // the stored values with it; -1 leaves them as they are.
    m_selection.fill(-1);
}

bool AudioSetup::load()
{
    return runReported(setupfailure::kWindowLoad, [this] { loadSettings(); });
}

// The order matters: the devices are listed before one is looked up, and the driver and device are
// set before the bus rows, which need the output list.
void AudioSetup::loadSettings()
{
    if (m_services.freeEngine)
        m_services.freeEngine();
    // What is there now, not what was there when the program started.
    if (m_services.listDevices)
        m_services.listDevices();
    m_names.load(m_show);

    const AudioSettings &s = m_settings;
    // Any stored type but 1 counts as driver 0. This call also selects device item 0, so the
    // stored device has to be chosen after it.
    setDriver(s.driverType == 1 ? 1 : 0);
    if (m_driver == 1) {
        // The device's place among the usable ones; "<No Device>" when it is not one.
        const QStringList devices
            = m_services.asioDevices ? m_services.asioDevices() : QStringList();
        // Item 0 is "<No Device>", so the device at index i of the service's list is item i + 1.
        // Without a match the item stays 0.
        int item = 0;
        for (int i = 0; i < devices.size(); ++i) {
            if (asioDeviceOf(devices[i]) == s.asioDevice)
                item = i + 1;
        }
        setDevice(item);
    }
    // The entries must stand in the order of enum List, because the loop below uses one index for
    // both.
    const double stored[ListCount]
        = { double(s.bufferSize),    double(s.asioFileBuffer),     double(s.asioBufferSize),
            double(s.sampleRate),    double(s.defaultPlayerLevel), double(s.xFadeCurve),
            double(s.cancelLoopMode) };
    for (int l = 0; l < ListCount; ++l)
        m_selection[std::size_t(l)] = indexOfValue(listValues(List(l)), stored[l]);

    fadeTimeText = QString::number(double(s.defaultFadeTime));
    mixerFadeTimeText = QString::number(double(s.defaultMixerFadeCueTime));
    freeSync = s.defaultFreeSync != 0;
    useSync = s.useSync != 0;
    checkSampleRate = s.wavCheckSampleRate != 0;
    createCopy = s.copyBeforeExternal != 0;
    multipleThread = s.asioMultipleThread != 0;
    useCustomNames = s.usePlayerNames != 0;
    externalEditorPath = s.externalEditorPath;

    // Runs after the driver and device are set, since the rows' output texts are looked up in
    // m_outputs as it is now.
    m_buses.load(m_show.busMap, m_outputs, m_driver);
}

void AudioSetup::addBus()
{
    runReported(setupfailure::kAddBus, [this] {
        // Element 0 of m_outputs is a placeholder, so the first real output is element 1 and
        // exists only when the size is above 1.
        m_buses.addBus(m_outputs.size() > 1 ? m_outputs[1] : BusList::kNoOutput);
    });
}

void AudioSetup::removeBus(int row)
{
    runReported(setupfailure::kRemoveBusRow, [this, row] { m_buses.removeBus(row); });
}

void AudioSetup::setDriver(int driver)
{
    m_driver = driver == 1 ? 1 : 0;
    if (m_driver == 0) {
        m_deviceItems = { kAllDevices };
    } else {
        m_deviceItems = QStringList { kNoDevice }
            + (m_services.asioDevices ? m_services.asioDevices() : QStringList());
    }
    // The old item number means nothing in the new device list, so the choice goes back to item 0,
    // which also rebuilds the outputs.
    setDevice(0);
}

void AudioSetup::setDevice(int item)
{
    // An item outside the list falls back to 0, which keeps m_device a valid index into
    // m_deviceItems.
    m_device = item >= 0 && item < m_deviceItems.size() ? item : 0;
    // The blank first element makes an output's index equal its number, counted from 1, as BusList
    // expects.
    m_outputs = { QString() };
    if (m_driver == 0) {
        if (m_services.alsaOutputs)
            m_outputs += m_services.alsaOutputs();
    } else {
        // Item 0 is passed on as -1, so choosing "<No Device>" also reaches the service and no
        // device stays open.
        const int16_t index = m_device == 0 ? int16_t(-1) : asioDeviceOf(m_deviceItems[m_device]);
        if (m_services.openAsioDevice)
            m_outputs += m_services.openAsioDevice(index);
    }
    m_buses.refreshOutputs(m_outputs);
}

void AudioSetup::refreshDevices()
{
    runReported(setupfailure::kWindowLoad, [this] {
        // The device is remembered by its text, because its place may change when the list is
        // built again.
        const QString chosen = m_deviceItems.value(m_device);
        if (m_services.listDevices)
            m_services.listDevices();
        setDriver(m_driver);
        // setDriver() has already selected item 0, so only a place above 0 needs another call; -1
        // means the device has gone.
        const int again = int(m_deviceItems.indexOf(chosen));
        if (again > 0)
            setDevice(again);
    });
}

QStringList AudioSetup::channelItems() const
{
    // "<No Output>" takes the place of the blank element, so a menu item's index is the output
    // number that chooseOutput() stores.
    return QStringList { BusList::kNoOutput } + m_outputs.mid(1);
}

void AudioSetup::chooseOutput(int row, int item)
{
    const QStringList items = channelItems();
    if (item >= 0 && item < items.size())
        m_buses.setOutput(row, int16_t(item), items[item]);
}

void AudioSetup::setSelection(List list, int index)
{
    if (index >= -1 && index < listItems(list).size())
        m_selection[list] = index;
}

int16_t AudioSetup::asioDeviceOf(const QString &text) const
{
    return m_services.asioDeviceIndex ? m_services.asioDeviceIndex(text) : int16_t(-1);
}

void AudioSetup::resetVisibilityGroups()
{
    m_names.resetGroups(m_show);
}

bool AudioSetup::acceptsKey(const QString &text, QChar key, bool backspace)
{
    if (backspace)
        return true;
    // A decimal point cannot be typed, yet the box may hold one from a stored setting such as 2.5,
    // which leadingNumber() reads.
    return text.size() < 3 && key >= QLatin1Char('0') && key <= QLatin1Char('9');
}

QString AudioSetup::normalisedFadeText(const QString &text)
{
    const double value = leadingNumber(text);
    // The number is written back in plain form: "007" becomes "7", while "0" or a text without a
    // leading number becomes "5".
    return value == 0 ? QStringLiteral("5") : QString::number(value);
}

bool AudioSetup::close()
{
    // The checks down to the player names change nothing in the show or the settings, so returning
    // false there leaves both as they were.
    if (m_buses.rowCount() == 0
        && showMessage(PromptIcon::Question, kSetupTitle,
                       QStringLiteral("There are no defined Bus Mappings. This will disable all "
                                      "audio. Are you sure you wish to continue?"),
                       PromptButtons::YesNo)
            != PromptAnswer::Yes)
        return false;
    if (m_buses.hasUnknownOutput()) {
        showMessage(PromptIcon::Critical, kSetupTitle,
                    QStringLiteral("Some bus mappings refer to an unknown device or output "
                                   "channel. Please remap to an available device or set to "
                                   "<No Output>."));
        return false;
    }
    // Duplicate names matter only while custom names are in use; otherwise they do not stop the
    // close.
    if (useCustomNames && m_names.firstDuplicate() != 0) {
        showMessage(PromptIcon::Warning, QStringLiteral("Player Names"),
                    QStringLiteral("Ensure all Player Names are uniquely identified!"));
        return false;
    }
    applyBusChanges();
    m_show.busMap = m_buses.busMap();
    saveSettings();
    // Must follow the new bus map, which it reads, and come before saveAudioSettings, so that the
    // output it notes is in the settings by then.
    rememberNewShowOutput();
    if (m_services.saveAudioSettings)
        m_services.saveAudioSettings();
    if (m_services.refreshPlayerNames)
        m_services.refreshPlayerNames();
    if (m_services.closeRoutingMixer)
        m_services.closeRoutingMixer();
    // Comes after saveSettings() because the engine takes the settings other than driver and
    // device at the restart.
    if (m_services.restartAudioSystem)
        m_services.restartAudioSystem();
    if (m_services.updateToneDevices)
        m_services.updateToneDevices();
    return true;
}

void AudioSetup::rememberNewShowOutput()
{
    // The first bus's output under driver 0 is where a new show's bus starts next time,
    // so a device chosen here outlives a show that is never saved. The first device is
    // the default anyway; driver 1 starts a new show on its first pair.
    if (m_driver != 0 || m_show.busMap.size() < 2)
        return;
    // Element 0 of the map is no bus, so a size below 2 above means there is no first bus to
    // remember.
    const BusMapping &first = m_show.busMap[1];
    m_settings.newShowOutput = first.deviceNumber >= 2 ? first.outputName : QString();
}

void AudioSetup::applyBusChanges()
{
    // One map for moves and removals together, applied once: a removed bus's routings land
    // on bus 1, not on the bus that moved into its number.
    bool followMoves = false;
    // Removing a bus is what sets this off: with buses 1, 2 and 3 loaded and 2 removed, bus 3 now
    // sits in row 2. Yes makes the routings follow it there.
    if (m_buses.busesMoved()) {
        followMoves = showMessage(PromptIcon::Question, QStringLiteral("Bus Mapping"),
                                  QStringLiteral("Bus mapping for the show has changed order. "
                                                 "Adjust Player Multi Routing to match new bus "
                                                 "order?"),
                                  PromptButtons::YesNo)
            == PromptAnswer::Yes;
    }
    if (m_buses.rowCount() < m_buses.loadedCount()) {
        showMessage(PromptIcon::Information, QStringLiteral("Bus Removed"),
                    QStringLiteral("Buses in use for the show have been removed. Players using "
                                   "direct bus mapping to these buses will be repatched to the "
                                   "1st available bus."));
    }
    ShowBusUpkeep(m_show, m_services.playerCount).applyBusOrder(m_buses.orderMap(followMoves));
}

void AudioSetup::saveSettings()
{
    AudioSettings &s = m_settings;
    s.driverType = int16_t(m_driver);
    // -1 stands for no device: under driver 0, and under driver 1 with "<No Device>" chosen.
    s.asioDevice
        = m_driver == 1 && m_device > 0 ? asioDeviceOf(m_deviceItems[m_device]) : int16_t(-1);
    if (m_services.setActiveDriver) {
        // A failing step is reported and the others still run.
        runReported(setupfailure::kSaveSettings,
                    [&] { m_services.setActiveDriver(s.driverType, s.asioDevice); });
    }

    // A list showing no selection held a value that is not among its items: nobody
    // touched it, so it stays.
    const auto chosen = [this](List list, double current) {
        // Selection 1 of SampleRate gives 48000. With -1 the current value comes back, so a stored
        // rate that is not in the list survives.
        const int i = m_selection[list];
        return i < 0 ? current : listValues(list)[std::size_t(i)];
    };
    s.bufferSize = int16_t(chosen(BufferSize, s.bufferSize));
    s.asioFileBuffer = int16_t(chosen(FileBuffer, s.asioFileBuffer));
    s.asioBufferSize = int16_t(chosen(AsioBuffer, s.asioBufferSize));
    s.sampleRate = float(chosen(SampleRate, double(s.sampleRate)));
    s.defaultPlayerLevel = float(chosen(PlayerLevel, double(s.defaultPlayerLevel)));
    s.xFadeCurve = float(chosen(XFadeCurve, double(s.xFadeCurve)));
    m_names.save(m_show);
    s.cancelLoopMode = int16_t(chosen(CancelLoop, s.cancelLoopMode));

    s.defaultFadeTime = float(leadingNumber(fadeTimeText));
    s.defaultMixerFadeCueTime = float(leadingNumber(mixerFadeTimeText));
    // The accepted range is 1 to 50; a text of "75" or "0" stores 5.
    if (s.defaultFadeTime < 1 || s.defaultFadeTime > 50)
        s.defaultFadeTime = 5;
    // Options are stored as -1 for on and 0 for off; loadSettings() takes any value but 0 as on.
    s.defaultFreeSync = freeSync ? -1 : 0;
    s.usePlayerNames = useCustomNames ? -1 : 0;
    s.useSync = useSync ? -1 : 0;
    s.wavCheckSampleRate = checkSampleRate ? -1 : 0;
    s.copyBeforeExternal = createCopy ? -1 : 0;
    s.asioMultipleThread = multipleThread ? -1 : 0;
    s.externalEditorPath = externalEditorPath;
}

} // namespace kvx
