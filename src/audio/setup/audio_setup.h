#pragma once
// What the audio set-up window edits and what its CLOSE does: the driver and device, the
// bus list, the player names and groups, the setting lists and options, worked on as copies
// and applied only at CLOSE (the show repaired for removed and moved buses, the bus map
// rebuilt, the Audio settings stored and written, the engine restarted). The window only
// shows this and forwards the operator's input. UI thread.
#include "audio/setup/bus_list.h"
#include "audio/setup/player_names.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

namespace kvx {

struct ShowData;
struct AudioSettings;
struct PlayerTable;

// True while any player, the preview player 0 included, plays.
bool anyPlayerPlaying(const PlayerTable &players);

// What the set-up needs of the drivers and of the rest of the program.
struct AudioSetupServices
{
    // Looks for the devices afresh: a JACK server started or a card plugged in since the
    // last look is offered from now on.
    std::function<void()> listDevices;
    // Driver 0's outputs, 1.. ("Default Output Device" first).
    std::function<QStringList()> alsaOutputs;
    // Driver 1's usable devices, in index order.
    std::function<QStringList()> asioDevices;
    std::function<int16_t(const QString &name)> asioDeviceIndex;
    // Opens device `index` for its stereo pairs (1..; -1 closes and gives none).
    std::function<QStringList(int16_t index)> openAsioDevice;
    // The engine stops playing until the restart (driver 1 is freed while the window is
    // open).
    std::function<void()> freeEngine;
    // The engine's active driver and device (the other settings it takes at the restart).
    std::function<void(int16_t driver, int16_t asioDevice)> setActiveDriver;
    std::function<bool()> saveAudioSettings;
    std::function<void()> refreshPlayerNames;
    std::function<void()> closeRoutingMixer;
    std::function<void()> restartAudioSystem;
    std::function<void()> updateToneDevices;
    int playerCount = 64;
};

class AudioSetup
{
public:
    // The lists with fixed items: their texts and the stored value each item means.
    enum List {
        BufferSize,
        FileBuffer,
        AsioBuffer,
        SampleRate,
        PlayerLevel,
        XFadeCurve,
        CancelLoop,
        ListCount
    };
    static QStringList listItems(List list);
    static std::vector<double> listValues(List list);
    static QStringList driverNames();

    AudioSetup(ShowData &show, AudioSettings &settings, AudioSetupServices services);

    // Loads the stored settings, the bus list and the names (driver 1 freed first). False,
    // reported to the operator, when a step failed; the window still opens on what loaded.
    bool load();

    // Driver and device, as chosen by the operator or from code.
    void setDriver(int driver);
    int driver() const { return m_driver; }
    QStringList deviceItems() const { return m_deviceItems; }
    void setDevice(int item);
    int device() const { return m_device; }
    // The devices listed afresh (the window's "Refresh"): the chosen driver stays, and so
    // does the chosen device while it is still there.
    void refreshDevices();
    // The channel menu: "<No Output>" then the outputs of the chosen driver and device.
    QStringList channelItems() const;
    QStringList outputNames() const { return m_outputs; }
    // Channel menu item `item` (0 "<No Output>", 1.. the outputs) for bus row `row`.
    void chooseOutput(int row, int item);

    // -1 when the stored value is not one of the list's items.
    int selection(List list) const { return m_selection[list]; }
    void setSelection(List list, int index);

    // The fade-time boxes: whether `key` may be typed into `text` (Backspace always; else a
    // digit while fewer than 3 characters), and the text they hold after leaving them.
    static bool acceptsKey(const QString &text, QChar key, bool backspace);
    static QString normalisedFadeText(const QString &text);

    QString fadeTimeText;
    QString mixerFadeTimeText;
    bool freeSync = false;
    bool useSync = false;
    bool checkSampleRate = false;
    bool createCopy = false;
    bool multipleThread = false;
    bool useCustomNames = false;
    QString externalEditorPath;

    BusList &buses() { return m_buses; }
    // "Add Bus (+)" on the chosen driver's first output, "Remove Bus (-)" of row `row`;
    // a failure is reported.
    void addBus();
    void removeBus(int row);
    PlayerNames &names() { return m_names; }
    // "Reset Visibility Groups": acts on the show at once, not only at CLOSE.
    void resetVisibilityGroups();

    // CLOSE: the questions and checks, the show's repair, the store, the restart. False
    // when a step stopped it (the window stays open).
    bool close();
    // The controls into the stored settings (lists without a selection keep their value).
    void saveSettings();

private:
    void loadSettings();
    void applyBusChanges();
    void rememberNewShowOutput();
    int16_t asioDeviceOf(const QString &text) const;

    ShowData &m_show;
    AudioSettings &m_settings;
    AudioSetupServices m_services;
    BusList m_buses;
    PlayerNames m_names;
    int m_driver = 0;
    int m_device = 0;
    QStringList m_deviceItems;
    QStringList m_outputs { QString() }; // 1..
    std::array<int, ListCount> m_selection {};
};

} // namespace kvx
