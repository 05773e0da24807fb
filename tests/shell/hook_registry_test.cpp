// The registries modules join instead of wrapping each other's hooks: the order is the one
// the registrations state, whatever order they came in; each step runs once per call; a
// failing step stops the steps after it, as a failing predecessor stopped a wrapped hook.
#include "platform/containers/hook_registry.h"
#include "shell/startup_services.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

namespace kvx {
namespace {

TEST(HookRegistry, RunsEachStepOnceInTheStatedOrder)
{
    HookRegistry<void(int)> hooks;
    QStringList ran;
    const auto step = [&ran](const char *name) {
        return [&ran, name](int value) {
            ran << QStringLiteral("%1:%2").arg(QString::fromLatin1(name)).arg(value);
        };
    };
    // Registered out of order; equal numbers keep the order they were registered in.
    hooks.add(30, step("network"));
    hooks.add(10, step("cuelist"));
    hooks.add(20, step("comms"));
    hooks.add(10, step("cuelist2"));
    hooks.add(20, {}); // an empty step is no step
    EXPECT_EQ(hooks.size(), 4u);

    hooks.run(7);
    EXPECT_EQ(ran, (QStringList { "cuelist:7", "cuelist2:7", "comms:7", "network:7" }));
    ran.clear();
    hooks.run(8);
    EXPECT_EQ(ran.size(), 4);
}

TEST(HookRegistry, AFailingStepStopsTheStepsAfterIt)
{
    struct Case
    {
        const char *what;
        std::vector<bool> results; // what each step returns, in order
        bool expected;
        int ran;
    };
    const Case cases[] = {
        { "none registered", {}, true, 0 },
        { "all succeed", { true, true, true }, true, 3 },
        { "first fails", { false, true, true }, false, 1 },
        { "middle fails", { true, false, true }, false, 2 },
        { "last fails", { true, true, false }, false, 3 },
    };
    for (const Case &c : cases) {
        HookRegistry<bool()> steps;
        int ran = 0;
        // Registered last-first, so the stated order is what runs them.
        for (int i = int(c.results.size()) - 1; i >= 0; --i)
            steps.add(i, [&ran, result = bool(c.results[std::size_t(i)])] {
                ++ran;
                return result;
            });
        EXPECT_EQ(steps.run(), c.expected) << c.what;
        EXPECT_EQ(ran, c.ran) << c.what;
    }
}

// The service windows: each window runs only its own loaders, in order; a loader that fails
// keeps the later loaders of that window from running and fails the load.
TEST(HookRegistry, ServiceWindowsLoadThroughTheirOwnLoaders)
{
    StartupServices s;
    QStringList ran;
    bool portsOpen = true;
    s.serviceWindowLoaders[QStringLiteral("MIDIControl")].add(80, [&ran] {
        ran << QStringLiteral("window");
        return true;
    });
    s.serviceWindowLoaders[QStringLiteral("MIDIControl")].add(60, [&ran, &portsOpen] {
        ran << QStringLiteral("ports");
        return portsOpen;
    });
    s.serviceWindowLoaders[QStringLiteral("MSC")].add(30, [&ran] {
        ran << QStringLiteral("msc");
        return true;
    });

    EXPECT_TRUE(s.loadServiceWindow(QStringLiteral("MIDIControl")));
    EXPECT_EQ(ran, (QStringList { "ports", "window" }));
    ran.clear();
    EXPECT_TRUE(s.loadServiceWindow(QStringLiteral("nobody's"))); // nothing to load
    EXPECT_TRUE(ran.isEmpty());

    portsOpen = false;
    EXPECT_FALSE(s.loadServiceWindow(QStringLiteral("MIDIControl")));
    EXPECT_EQ(ran, QStringList { "ports" });
}

// The steps the start-up runs around the shell's own: the menus after the main window, and
// the modules after the start-up's open of a show even when the show could not be read.
TEST(HookRegistry, StartupStepsRunAfterTheShellsOwn)
{
    StartupServices s;
    QStringList ran;
    s.mainWindowShown.add(20, [&ran] { ran << QStringLiteral("comms menus"); });
    s.mainWindowShown.add(10, [&ran] { ran << QStringLiteral("cue list menus"); });
    s.showMainWindow = [&ran] {
        ran << QStringLiteral("main window");
    };
    s.showMainWindowDisabled();
    EXPECT_EQ(ran, (QStringList { "main window", "cue list menus", "comms menus" }));

    ran.clear();
    bool readable = false;
    s.openShow = [&ran, &readable](bool) {
        ran << QStringLiteral("open");
        return readable;
    };
    s.showOpenedAtStartup.add(10, [&ran] { ran << QStringLiteral("cue list restarts"); });
    EXPECT_FALSE(s.openShowAtStartup(true));
    EXPECT_EQ(ran, (QStringList { "open", "cue list restarts" }));
    readable = true;
    EXPECT_TRUE(s.openShowAtStartup(true));
    EXPECT_EQ(ran.size(), 4);
}

} // namespace
} // namespace kvx
