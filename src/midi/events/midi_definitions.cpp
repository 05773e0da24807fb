/*
 * Keeps three name tables as function-local statics, each created empty on its accessor's first
 * call. A builder sizes its table and then fills it, so look-ups by number are valid only after
 * that builder has run.
 */
#include "midi/events/midi_definitions.h"

namespace kvx {

std::vector<QString> &controllerNames()
{
    static std::vector<QString> table;
    return table;
}

std::vector<QString> &statusNames()
{
    static std::vector<QString> table;
    return table;
}

std::vector<QString> &noteNames()
{
    static std::vector<QString> table;
    return table;
}

namespace MIDIDefinitions {

void buildControllerNames()
{
    auto &t = controllerNames();
    t.assign(129, QString());
    for (int n = 0; n <= 127; ++n)
        t[std::size_t(n)] = controllerName(n);
}

void buildStatusNames()
{
    auto &t = statusNames();
    // Indexed by the raw status byte, so entries 0..127 and 256 stay empty.
    t.assign(257, QString());
    for (int status = 128; status <= 255; ++status)
        t[std::size_t(status)] = statusName(status);
}

void buildNoteNames()
{
    auto &t = noteNames();
    t.assign(129, QString());
    for (int note = 0; note <= 127; ++note)
        t[std::size_t(note)] = noteName(note);
}

} // namespace MIDIDefinitions

} // namespace kvx
