#pragma once
// The twelve player actions as the editor lists them, the control-group list, and which
// groups of the editor's controls each action switches on. Plain data; UI thread.
#include <QStringList>

#include <optional>

namespace kvx {

// Groups of the editor's controls that switch together.
struct ActionControls
{
    bool fileFields = false; // A: file, length, wait, fade-out, Freesync, Loop All, type label
    bool always = true; // B: Clear and Disabled
    bool fadeAndPan = false; // C: fade-in, pan, Autofollow
    bool levelBox = false; // D: the level box and the fade-in caption
    bool routingPatch = false; // E: patch label, multi-edit, the routing pop-up
    bool fader = false; // F: the fader takes the mouse; "dB" and "Pan:" captions

    bool operator==(const ActionControls &) const = default;
};

namespace playeractions {

inline constexpr int kActionCount = 12;
enum Code {
    Play = 0,
    Stop,
    Fade,
    Pause,
    Resume,
    CancelLoop,
    GrpFade,
    GrpXFade,
    AllFade,
    AllXFade,
    Duck18,
    UnDuck
};

const QStringList &actionNames();
const QStringList &controlGroupNames();
// The groups for an action; nothing for a code outside 0..11.
std::optional<ActionControls> controlsFor(int code);
// Fades that start from the level where earlier cues left the player.
bool searchesPreviousLevel(int code);

} // namespace playeractions
} // namespace kvx
