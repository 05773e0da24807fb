#pragma once
// Makes the program's MIDI ports on the back end chosen at run time: the ALSA sequencer
// where the machine has one, JACK MIDI otherwise (the environment variable KVX_MIDI_API,
// "alsa", "jack" or "loopback", overrides the choice). Tests install their own factory,
// usually the loopback. UI thread only.
#include "platform/midi/midi_input_port.h"
#include "platform/midi/midi_output_port.h"

#include <QString>

#include <memory>
#include <string>

namespace kvx::midi {

enum class MidiApi { Alsa, Jack, Loopback };

// The client name every port of this program carries; device lists leave such ports out.
inline constexpr char kMidiClientPrefix[] = "KVX ";

// The client name of the port the system shows as `portName` ("KVX Port A").
inline std::string midiClientName(const QString &portName)
{
    return (QLatin1String(kMidiClientPrefix) + portName).toStdString();
}

class MidiPortFactory
{
public:
    virtual ~MidiPortFactory() = default;
    virtual MidiApi api() const = 0;
    // `portName` names the port where the system shows it ("Port A", "Cue Control In").
    virtual std::unique_ptr<MidiOutputPort> createOutput(const QString &portName) = 0;
    virtual std::unique_ptr<MidiInputPort> createInput(const QString &portName) = 0;

    // Whether the back end's service answers now: false while the JACK server does not run.
    // The ALSA sequencer answers whenever the program has it.
    virtual bool serviceRunning() { return true; }
    // For a watch that waits for devices to come: true when they may have changed since the
    // last call (a port came or went, the service came back), so it lists them only then;
    // always true where a listing costs nothing. stopWatchingDevices ends what this keeps
    // open to know it.
    virtual bool devicesMayHaveChanged() { return true; }
    virtual void stopWatchingDevices() { }
};

// ALSA when /dev/snd/seq exists and RtMidi was built with it, else JACK; KVX_MIDI_API
// overrides.
MidiApi chooseMidiApi();

// The factory in use: an RtMidi factory on chooseMidiApi()'s back end (or the shared
// loopback bus when it chose the loopback) unless one was installed.
MidiPortFactory &midiPortFactory();
// Installs `f` (not owned); nullptr restores the default.
void setMidiPortFactory(MidiPortFactory *f);

// Opens the library of chooseMidiApi()'s back end (RtMidi or libjack) on a worker now, for
// a program whose ports will soon open.
void openMidiLibraryAhead();

} // namespace kvx::midi
