// The GO measurements' listener, cycle by cycle without a server: a reset forgets the cycle
// it lands in (the reference may have played it before it saw the reset), and the
// reference counts only once it is asked.
#include "first_sound_log.h"

#include <gtest/gtest.h>

#include <vector>

using kvx::test::FirstSoundLog;

namespace {

constexpr int kPeriod = 256;

struct Cycle
{
    const char *what;
    const float *in0;
    const float *in1;
    const float *ref;
    bool ask = false; // refGo set before the cycle
    bool reset = false; // a reset asked before the cycle
    int64_t first0, first1, firstRef;
};

} // namespace

TEST(FirstSoundLog, AResetForgetsItsCycleAndTheReferenceCountsOnceAsked)
{
    const std::vector<float> silence(kPeriod, 0.f);
    std::vector<float> tone(kPeriod, 0.f);
    for (int i = 3; i < kPeriod; ++i)
        tone[size_t(i)] = 0.25f;
    const std::vector<float> ref(kPeriod, 0.5f);
    const float *s = silence.data();
    const float *t = tone.data();
    const float *r = ref.data();

    const Cycle cycles[] = {
        { "a reference not asked for is no start", s, s, r, false, false, -1, -1, -1 },
        { "asked: the reference and a player", t, s, r, true, false, 259, -1, 256 },
        { "the second player, the first kept", t, t, r, false, false, 259, 515, 256 },
        { "a reset, the reference still sounding in its cycle", t, t, r, false, true, -1, -1, -1 },
        { "the reference's buffer left over, not asked again", s, t, r, false, false, -1, 1027,
          -1 },
        { "asked again", s, s, r, true, false, -1, 1027, 1280 },
    };
    FirstSoundLog log(2);
    int64_t start = 0;
    for (const Cycle &c : cycles) {
        SCOPED_TRACE(c.what);
        if (c.reset) {
            log.askReset();
            EXPECT_FALSE(log.refGo.load());
            EXPECT_FALSE(log.resetDone());
        }
        if (c.ask)
            log.refGo = true;
        const float *ins[] = { c.in0, c.in1 };
        log.listen(ins, c.ref, kPeriod, start);
        EXPECT_TRUE(log.resetDone());
        EXPECT_EQ(log.first[0].load(), c.first0);
        EXPECT_EQ(log.first[1].load(), c.first1);
        EXPECT_EQ(log.firstRef.load(), c.firstRef);
        start += kPeriod;
    }
    EXPECT_EQ(log.firstSound(), 1027);
    EXPECT_EQ(log.lastFirstSound(), -1); // input 0 has not sounded since the reset
}
