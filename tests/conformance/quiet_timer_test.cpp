// Rule 7 of platform.h, on whichever backend this program was built with: a quiet
// timer keeps the period grid setTimer started it on. Whether its ticks come while it
// is quiet is the backend's choice, so only what follows the hint is checked.
#include "probe.h"

namespace {

class QuietTimer : public Conformance {};

} // namespace

// Cleared in the middle of a period, the next tick comes at the next point of the
// grid (not at once, not a whole fresh period later), and the one after a period on.
TEST_F(QuietTimer, ClearedItTicksAtTheNextPointOfItsGrid) {
    constexpr uint32_t period = 500;
    std::vector<uint32_t> tickMs;
    probe.onTimer = [&tickMs](Window, uintptr_t) { tickMs.push_back(systemMs()); };
    uint32_t start = systemMs(); // the grid's origin is no earlier than this
    ASSERT_NE(setTimer(window, 5, period), 0u);
    quietTimer(window, 5, true);
    driverRunFor(int(period + period / 2));
    tickMs.clear();
    uint32_t cleared = systemMs();
    quietTimer(window, 5, false);
    uint32_t gridPoint = start + ((cleared - start) / period + 1) * period;
    ASSERT_TRUE(driverRunUntil([&tickMs] { return tickMs.size() >= 2; }, 4 * int(period)));
    EXPECT_TRUE(killTimer(window, 5));
    int32_t offGrid = int32_t(tickMs[0] - gridPoint);
    EXPECT_GE(offGrid, -int32_t(period / 10)) << "cleared " << cleared - start << " ms in";
    EXPECT_LT(offGrid, int32_t(period / 3)) << "cleared " << cleared - start << " ms in";
    EXPECT_GE(tickMs[1] - tickMs[0], period * 3 / 4);
}

// A quiet timer is still running to the core: killTimer stops it and says so, and
// setTimer on it starts it afresh, not quiet.
TEST_F(QuietTimer, ItIsKilledAndRestartedAsARunningOne) {
    ASSERT_NE(setTimer(window, 6, 40), 0u);
    quietTimer(window, 6, true);
    EXPECT_TRUE(killTimer(window, 6));
    EXPECT_FALSE(killTimer(window, 6));

    ASSERT_NE(setTimer(window, 6, 40), 0u);
    quietTimer(window, 6, true);
    ASSERT_NE(setTimer(window, 6, 40), 0u);
    EXPECT_TRUE(driverRunUntil([] { return logCount("timer 6") >= 2; }));
    EXPECT_TRUE(killTimer(window, 6));
}
