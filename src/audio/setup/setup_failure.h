#pragma once
// The audio set-up's failure reports: a step that throws (a driver call that fails, memory
// running out) is named to the operator in the program's error report, and the caller goes
// on or stops as that step allows. UI thread.
#include <functional>

namespace kvx {

struct SetupFailure
{
    const char *module;
    const char *error;
    const char *title;
};

namespace setupfailure {

inline constexpr SetupFailure kWindowLoad { "audioSetup Form_Load",
                                            "Unable to show form default view", "Show Form" };
inline constexpr SetupFailure kSaveSettings { "audioSetup saveSettings",
                                              "Unable to save all setup values. Try saving again.",
                                              "Save Settings" };
inline constexpr SetupFailure kAddBus { "audioSetup addAudioBus", "Unable to Add Audio Bus",
                                        "Add Bus" };
inline constexpr SetupFailure kRemoveBusRow { "audioSetup removeAudioBus",
                                              "A problem occurred trying to remove an Audio Bus",
                                              "Remove Bus" };
inline constexpr SetupFailure kBusMoved {
    "audioSetup checkBusMoved",
    "An error occurred trying to move a bus position in the show. Operation Suspended", "Bus Moved"
};
inline constexpr SetupFailure kBusMissing {
    "audioSetup checkBusMissing",
    "An error occurred trying to remove a bus from the show. Operation Suspended", "Remove Bus"
};
inline constexpr SetupFailure kRemoveBusFromShow { "audioSystem removeBusFromShow",
                                                   "Unable to remove bus from show layout",
                                                   "Remove Bus" };
inline constexpr SetupFailure kRemapBusOrder {
    "audioSystem remapBusOrder", "Unable to reamap bus order. Bus layout may be inconsistent",
    "Remap Bus"
};
inline constexpr SetupFailure kRemoveRoutingGroup {
    "audiosystem removeRoutingGroup", "Unable to completely remove routing group from show",
    "Delete Routing Group"
};
inline constexpr SetupFailure kFillBusNames {
    "playerRoutine fillBus",
    "Unable to fill bus names: Buses may be undefined or not linked to a physical device.",
    "Show Default Routing"
};

} // namespace setupfailure

// Shows `failure` in the program's error report.
void reportSetupFailure(const SetupFailure &failure);
// Runs `step`; when it throws, reports `failure` and returns false. What the step changed
// before it failed stays.
bool runReported(const SetupFailure &failure, const std::function<void()> &step);

} // namespace kvx
