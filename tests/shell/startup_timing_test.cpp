// The start-up timing's base: a launcher's exact stamp when it is good, the kernel's figure
// otherwise.
#include "shell/startup_timing.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace kvx;

TEST(StartupTiming, LaunchStampIsUsedOnlyWhenGood)
{
    const std::int64_t now = 5'000'000'000'000; // 5000 s of the monotonic clock
    const double tickMs = 1000.0 / double(sysconf(_SC_CLK_TCK));
    struct Case
    {
        QByteArray stamp;
        double processAgeMs;
        std::optional<double> ageMs;
    };
    const Case cases[] = {
        { QByteArray::number(now - 42'500'000), 50, 42.5 },
        { QByteArray::number(now - 42'500'000) + '\n', 50, 42.5 },
        // The kernel's figure is coarse: a stamp a tick older than it still holds.
        { QByteArray::number(now - std::int64_t((50 + tickMs) * 1e6)), 50, 50 + tickMs },
        { QByteArray::number(now - 42'500'000), -1, 42.5 },
        { QByteArray::number(now), 50, 0 },
        // Inherited from an earlier launch: older than this process.
        { QByteArray::number(now - 3'000'000'000), 50, std::nullopt },
        { QByteArray::number(now + 1), 50, std::nullopt },
        { "", 50, std::nullopt },
        { "soon", 50, std::nullopt },
        { "12.5", 50, std::nullopt },
        { "-4000", 50, std::nullopt },
        { "0", 50, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stamp.toStdString());
        const std::optional<double> age = launchStampAgeMs(c.stamp, now, c.processAgeMs);
        ASSERT_EQ(age.has_value(), c.ageMs.has_value());
        if (age)
            EXPECT_NEAR(*age, *c.ageMs, 1e-6);
    }
}
