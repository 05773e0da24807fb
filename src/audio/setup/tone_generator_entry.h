#pragma once
// What the set-up asks of the tone generator window: stop its tone before the set-up opens
// and take the new devices after CLOSE. The tone generator fills it in when it is wired;
// until then every member is empty and the set-up skips it. UI thread.
#include <functional>

namespace kvx {

struct ToneGeneratorEntry
{
    std::function<bool()> visible;
    std::function<void()> stopTone;
    std::function<void()> updateDevices;
};

ToneGeneratorEntry &toneGeneratorEntry();

} // namespace kvx
