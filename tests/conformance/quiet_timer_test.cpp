// Rule 7 of platform.h, on whichever backend this program was built with: a quiet
// timer keeps the period grid setTimer started it on. Whether its ticks come while it
// is quiet is the backend's choice, so only what follows the hint is checked.
#include "probe.h"

#include <algorithm>

namespace {

class QuietTimer : public Conformance {};

} // namespace

// Cleared late in a period, the next tick comes at the next point of the grid (not
// at once, not a whole fresh period later), and the one after a period on. It is
// cleared 60..85% into a period, so the grid point and a fresh period lie at least
// 600 ms apart: a tick counts as on the grid while it is nearer to that point, later
// by no more than the loop was held up meanwhile (the longest gap in the ticks of a
// 20 ms pulse), which a loaded machine does and no backend can help.
TEST_F(QuietTimer, ClearedItTicksAtTheNextPointOfItsGrid) {
    constexpr uint32_t period = 1000, pulse = 20;
    std::vector<uint32_t> tickMs, pulseMs;
    probe.onTimer = [&](Window, uintptr_t id) {
        (id == 5 ? tickMs : pulseMs).push_back(systemMs());
    };
    uint32_t start = systemMs(); // the grid's origin is no earlier than this
    ASSERT_NE(setTimer(window, 5, period), 0u);
    ASSERT_NE(setTimer(window, 7, pulse), 0u);
    quietTimer(window, 5, true);
    auto lateInAPeriod = [start] {
        uint32_t elapsed = systemMs() - start;
        return elapsed >= period && elapsed % period >= period * 6 / 10 &&
               elapsed % period < period * 85 / 100;
    };
    // In short steps: a backend may wait out the whole timeout while nothing is due.
    for (int waited = 0; !lateInAPeriod() && waited < 6 * int(period); waited += 20)
        driverRunFor(20);
    ASSERT_TRUE(lateInAPeriod());
    tickMs.clear();
    uint32_t cleared = systemMs();
    pulseMs = {cleared};
    quietTimer(window, 5, false);
    uint32_t gridPoint = start + ((cleared - start) / period + 1) * period;
    uint32_t freshPeriod = cleared + period;
    ASSERT_TRUE(driverRunUntil([&tickMs] { return tickMs.size() >= 2; }, 4 * int(period)));
    EXPECT_TRUE(killTimer(window, 5));
    EXPECT_TRUE(killTimer(window, 7));
    uint32_t heldUp = 0; // over the gaps that end after the clear and start before the tick
    for (size_t i = 1; i < pulseMs.size() && pulseMs[i - 1] <= tickMs[0]; ++i)
        heldUp = std::max(heldUp, pulseMs[i] - pulseMs[i - 1]);
    int32_t offGrid = int32_t(tickMs[0] - gridPoint);
    EXPECT_GE(offGrid, -int32_t(period / 10)) << "cleared " << cleared - start << " ms in";
    EXPECT_LT(offGrid, int32_t(freshPeriod - gridPoint) / 2 + int32_t(heldUp))
        << "cleared " << cleared - start << " ms in; the loop held up for " << heldUp << " ms";
    EXPECT_GE(tickMs[1] - gridPoint, period / 2);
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
