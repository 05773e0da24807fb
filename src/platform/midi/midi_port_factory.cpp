#include "platform/midi/midi_port_factory.h"

#include "platform/midi/loopback_midi.h"
#include "platform/midi/rtmidi_ports.h"

#include <rtmidi/RtMidi.h>

#include <QByteArray>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace kvx::midi {

namespace {

MidiPortFactory *g_installed = nullptr;

bool rtMidiHas(RtMidi::Api api)
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    return std::find(apis.begin(), apis.end(), api) != apis.end();
}

} // namespace

MidiApi chooseMidiApi()
{
    const QByteArray forced = qgetenv("KVX_MIDI_API").toLower();
    if (forced == "alsa")
        return MidiApi::Alsa;
    if (forced == "jack")
        return MidiApi::Jack;
    if (forced == "loopback")
        return MidiApi::Loopback;
    if (rtMidiHas(RtMidi::LINUX_ALSA) && QFileInfo::exists(QStringLiteral("/dev/snd/seq")))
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
    g_installed = f;
}

} // namespace kvx::midi
