// What the Qt backend shows and when: only what a paint drew reaches the screen, and
// a quiet timer comes back on its grid.
#include "qt_fixture.h"

#include <QElapsedTimer>
#include <QPaintEvent>

#include <algorithm>
#include <vector>

namespace {

// Keeps the region of every paint event the drawing widget gets: what reaches the screen.
class ShownRegions final : public QObject {
  public:
    QRegion shown;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) shown += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

class ShownTest : public QtWindowTest {
  protected:
    // The whole client area painted by the current handler.
    void paintAll() {
        invalidate(window, nullptr, false);
        ASSERT_TRUE(runUntil([] { return qtPendingRegion().isEmpty(); }));
        runFor(20);
    }
};

// A paint shows only what it drew, not its whole region: a frame of two lines over an
// invalid client area reaches the screen as those two rows.
TEST_F(ShownTest, APaintShowsOnlyWhatItDrew) {
    paintAll();
    handler = [](Window w, uint32_t message, uintptr_t wp, intptr_t lp) -> int32_t {
        if (message != MsgPaint) return defaultWindowProc(w, message, wp, lp);
        Rect rc{};
        PaintDc dc = beginPaint(w, &rc);
        drawLine(dc, 0, 30, 640, 30);
        drawLine(dc, 0, 50, 640, 50);
        endPaint(w, dc);
        return 0;
    };
    ShownRegions regions;
    qtDrawArea()->installEventFilter(&regions);
    invalidate(window, nullptr, false);
    ASSERT_TRUE(runUntil([&regions] { return !regions.shown.isEmpty(); }));
    runFor(30);
    int width = qtDrawArea()->width();
    EXPECT_EQ(regions.shown, QRegion(0, 30, width, 1) + QRegion(0, 50, width, 1));
    qtDrawArea()->removeEventFilter(&regions);
}

// A quiet timer delivers nothing; cleared, it ticks at the next point of the grid it
// was started on (not at once, not a whole period later), then at its period again.
// The tick counts as on the grid while it is nearer to the grid point than to a fresh
// period, later by no more than the loop was held up meanwhile (the longest gap in
// the ticks of a 10 ms pulse): that is a loaded machine, not the backend.
TEST_F(ShownTest, QuietTimerTicksAgainOnItsGrid) {
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> ticks, pulses;
    handler = [&](Window w, uint32_t message, uintptr_t wp, intptr_t lp) -> int32_t {
        if (message == MsgTimer) (wp == 5 ? ticks : pulses).push_back(clock.elapsed());
        return defaultWindowProc(w, message, wp, lp);
    };
    ASSERT_NE(setTimer(window, 5, 200), 0u);
    ASSERT_NE(setTimer(window, 6, 10), 0u);
    quietTimer(window, 5, true);
    runFor(530);
    EXPECT_TRUE(ticks.empty());
    qint64 cleared = clock.elapsed();
    pulses = {cleared};
    quietTimer(window, 5, false);
    qint64 gridPoint = (cleared / 200 + 1) * 200;
    ASSERT_TRUE(runUntil([&ticks] { return ticks.size() >= 2; }, 1000));
    qint64 heldUp = 0; // over the gaps that end after the clear and start before the tick
    for (size_t i = 1; i < pulses.size() && pulses[i - 1] <= ticks[0]; ++i)
        heldUp = std::max(heldUp, pulses[i] - pulses[i - 1]);
    EXPECT_GE(ticks[0], gridPoint - 1);
    qint64 freshPeriod = cleared + 200; // on the grid: nearer to its point than to this
    EXPECT_LT(ticks[0], gridPoint + (freshPeriod - gridPoint) / 2 + heldUp)
        << "the loop held up for " << heldUp << " ms";
    EXPECT_GE(ticks[1], gridPoint + 150);
    EXPECT_TRUE(killTimer(window, 6));
    quietTimer(window, 5, true);
    EXPECT_TRUE(killTimer(window, 5)); // stopped while quiet: reported as running
    EXPECT_FALSE(killTimer(window, 5));
}
