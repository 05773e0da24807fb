/*
 * Fixed lists indexed by action code, so the names, the control rows and the Code enum must keep
 * the same order. The name lists are built on first use and returned by reference, while the
 * control rows are compile-time constants. A code out of range gets no controls and no level
 * search.
 */
#include "audio/editor/player_actions.h"

#include <array>

namespace kvx::playeractions {

namespace {

constexpr bool on = true;
constexpr bool off = false;

// A, B, C, D, E, F per action code.
constexpr std::array<ActionControls, kActionCount> kTable { {
    { on, on, on, on, on, on }, // Play
    { off, on, off, off, off, off }, // Stop
    { off, on, on, on, off, on }, // Fade
    { off, on, off, off, off, off }, // Pause
    { off, on, off, off, off, off }, // Resume
    { off, on, off, off, off, off }, // Cancel Loop
    { off, on, on, on, on, off }, // Grp Fade
    { off, on, on, on, on, off }, // Grp X-Fade
    { off, on, on, on, on, on }, // All Fade
    { off, on, on, on, on, on }, // All X-Fade
    { off, on, on, off, off, off }, // Duck18
    { off, on, on, off, off, off }, // Un-Duck
} };

} // namespace

const QStringList &actionNames()
{
    static const QStringList names { QStringLiteral("Play"),     QStringLiteral("Stop"),
                                     QStringLiteral("Fade"),     QStringLiteral("Pause"),
                                     QStringLiteral("Resume"),   QStringLiteral("Cancel Loop"),
                                     QStringLiteral("Grp Fade"), QStringLiteral("Grp X-Fade"),
                                     QStringLiteral("All Fade"), QStringLiteral("All X-Fade"),
                                     QStringLiteral("Duck18"),   QStringLiteral("Un-Duck") };
    return names;
}

const QStringList &controlGroupNames()
{
    // The position equals the group number, 0 for no group and 1 to 8 for the controls, so a list
    // index can be stored as the group as it stands.
    static const QStringList names = [] {
        QStringList l { QStringLiteral("<No Group>") };
        for (int g = 1; g <= 8; ++g)
            l << QStringLiteral("Control %1").arg(g);
        return l;
    }();
    return names;
}

std::optional<ActionControls> controlsFor(int code)
{
    // Tested before the cast: -1 turned into a size_t would index far past the table.
    if (code < 0 || code >= kActionCount)
        return std::nullopt;
    return kTable[size_t(code)];
}

bool searchesPreviousLevel(int code)
{
    // Duck18 and Un-Duck are not among these, although they switch on the same fade-and-pan
    // controls.
    return code == Fade || code == GrpFade || code == GrpXFade || code == AllFade
        || code == AllXFade;
}

} // namespace kvx::playeractions
