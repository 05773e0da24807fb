/*
 * Gives every caller one shared entry, built on the first call.
 */
#include "audio/setup/tone_generator_entry.h"

namespace kvx {

ToneGeneratorEntry &toneGeneratorEntry()
{
    static ToneGeneratorEntry entry;
    return entry;
}

} // namespace kvx
