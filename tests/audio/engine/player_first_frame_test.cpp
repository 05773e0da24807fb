// Hundreds of GOs of ramp files on the offline device, each at another offset of the
// device's block: every player started is heard from the first frame of its file on,
// without a gap, and the players of one GO start on the same frame (direct routing and
// matrix routing through splits).
#include "player_test_util.h"

using namespace kvx;
using namespace kvx::test;

TEST_F(PlayerFixture, EveryGoIsHeardFromTheFirstFrameOfItsFiles)
{
    startBuses(3);
    const QString path = ramp("ramp.wav", kRate / 2);
    int gos = 0;
    for (int offset = 0; offset < 256; ++offset) {
        SCOPED_TRACE(offset);
        // Even offsets: three players, one per bus; odd ones: one player on every bus
        // through the matrix.
        const bool matrix = offset % 2 == 1;
        std::vector<PlayerEntry> entries;
        std::vector<int> ps;
        for (int p = 1; p <= (matrix ? 1 : 3); ++p) {
            PlayerEntry e = entry(path, int16_t(p));
            if (matrix) {
                e.routingType = 2;
                for (int k = 1; k <= 6; ++k)
                    e.levels[size_t(k)] = 0.f;
            }
            entries.push_back(e);
            ps.push_back(p);
        }
        out.clear();
        if (offset > 0)
            render(offset, 256, false);
        for (size_t k = 0; k < ps.size(); ++k)
            ASSERT_TRUE(prepare(ps[k], entries[k]));
        players.playPlayers(ps);
        ++gos;
        render(2048, 256);
        const int64_t first = firstSounding(0);
        ASSERT_EQ(first, offset) << "the GO sounds in the next block";
        for (int c = 0; c < channels; ++c) {
            ASSERT_EQ(firstSounding(c), first) << "channel " << c;
            for (int64_t i = first; i < frames(); ++i)
                if (rampFrame(i, c) != i - first) {
                    ADD_FAILURE() << "channel " << c << " frame " << i << " played file frame "
                                  << rampFrame(i, c) << ", not " << i - first;
                    break;
                }
        }
        for (int p : ps)
            players.stopPlayer(state(p), p, false);
        engine.pumpEvents();
    }
    EXPECT_EQ(gos, 256);
}
