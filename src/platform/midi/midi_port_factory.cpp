/*
 * Settles which MIDI back end the program uses and hands out the matching factory. An installed
 * factory wins on every call; otherwise the first choice is kept for the life of the process, so a
 * later change of the environment variable does not alter it.
 */
#include "platform/midi/midi_port_factory.h"

#include "platform/audio/jack_library.h"
#include "platform/midi/loopback_midi.h"
#include "platform/midi/rtmidi_library.h"
#include "platform/midi/rtmidi_ports.h"

#include <QByteArray>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace kvx::midi {

namespace {

MidiPortFactory *g_installed = nullptr;

bool rtMidiHas(RtMidiApi api)
{
    const RtMidiLibrary *lib = RtMidiLibrary::get();
    if (!lib)
        return false;
    std::vector<RtMidiApi> apis(RTMIDI_API_NUM);
    const int count = lib->rtmidi_get_compiled_api(apis.data(), unsigned(apis.size()));
    // A negative count becomes 0, which leaves the list empty and the answer false.
    apis.resize(size_t(std::clamp(count, 0, int(apis.size()))));
    return std::find(apis.begin(), apis.end(), api) != apis.end();
}

} // namespace

MidiApi chooseMidiApi()
{
    // An unset or unknown value falls through to detection; case does not matter.
    const QByteArray forced = qgetenv("KVX_MIDI_API").toLower();
    if (forced == "alsa")
        return MidiApi::Alsa;
    if (forced == "jack")
        return MidiApi::Jack;
    if (forced == "loopback")
        return MidiApi::Loopback;
    // Without a sequencer RtMidi is not even opened.
    if (QFileInfo::exists(QStringLiteral("/dev/snd/seq")) && rtMidiHas(RTMIDI_API_LINUX_ALSA))
        return MidiApi::Alsa;
    return MidiApi::Jack;
}

MidiPortFactory &midiPortFactory()
{
    if (g_installed)
        return *g_installed;
    static const MidiApi api = chooseMidiApi();
    if (api == MidiApi::Loopback)
        return sharedLoopbackBus();
    static RtMidiPortFactory factory(api);
    return factory;
}

void setMidiPortFactory(MidiPortFactory *f)
{
    // The caller keeps `f` alive while it is installed, and restores nullptr before destroying it.
    g_installed = f;
}

void openMidiLibraryAhead()
{
    // Repeats the choice on the worker without building the factory there.
    audio::openOnWorker([] {
        if (chooseMidiApi() == MidiApi::Jack)
            audio::JackLibrary::get();
        // Choosing ALSA has opened RtMidi.
    });
}

} // namespace kvx::midi
