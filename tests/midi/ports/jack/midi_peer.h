#pragma once
// An outside MIDI program on the test's JACK server (midi_peer.py, python3-rtmidi):
// "send" owns the output port peersend:out and sends what the test writes to it; "listen"
// owns peerlisten:in and reports every message it receives as a line of hex.
// Commands: hex bytes to send ("90 3C 64"), "wait <ms>", or "sync" (answers "synced" once
// everything before it was done).
#include "support/script_peer.h"

#include <string>

namespace kvx::test {

class MidiPeer : public ScriptPeer
{
public:
    MidiPeer(const char *mode, const std::string &server)
        : ScriptPeer(QStringLiteral("tests/midi/ports/jack/midi_peer.py"), { QLatin1String(mode) },
                     server)
    {
        awaitReady([this](int ms) { return nextLine(ms); });
    }

    // The next line the peer printed, or an empty text after `timeoutMs`.
    QString nextLine(int timeoutMs)
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(timeoutMs))
                return {};
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }
};

} // namespace kvx::test
