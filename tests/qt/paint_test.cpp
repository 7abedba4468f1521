// Paint delivery on the Qt backend: the retained picture, the update region, the
// order of input, paints and ticks, and minimising.
#include "qt_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPaintEvent>

#include <chrono>
#include <thread>

namespace {

const QColor red(255, 0, 0), blue(0, 0, 255), black(0, 0, 0);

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

class PaintTest : public QtWindowTest {
  protected:
    // The whole client area painted by the current handler.
    void paintAll() {
        invalidate(window, nullptr, false);
        ASSERT_TRUE(runUntil([] { return qtPendingRegion().isEmpty(); }));
        runFor(20);
    }
};

// A later paint changes only its update region (the region, not its bounding box);
// an erasing request blackens the region before the painter runs.
TEST_F(PaintTest, RowsDrawnEarlierSurviveAPartialPaint) {
    handler = fillRowsWith(makeColour(255, 0, 0));
    paintAll();
    ASSERT_EQ(pixel(300, 200), red);
    ASSERT_EQ(pixel(633, 433), red);

    Rect painted{};
    handler = fillRowsWith(makeColour(0, 0, 255), &painted);
    Rect a{10, 10, 20, 20}, b{100, 100, 110, 110};
    invalidate(window, &a, false);
    invalidate(window, &b, false);
    ASSERT_TRUE(runUntil([] { return qtPendingRegion().isEmpty(); }));
    runFor(20);
    EXPECT_EQ(painted.left, 10);
    EXPECT_EQ(painted.top, 10);
    EXPECT_EQ(painted.right, 110);
    EXPECT_EQ(painted.bottom, 110);
    EXPECT_EQ(pixel(10, 10), blue);
    EXPECT_EQ(pixel(19, 19), blue);
    EXPECT_EQ(pixel(105, 105), blue);
    EXPECT_EQ(pixel(20, 20), red); // right and bottom are exclusive
    EXPECT_EQ(pixel(50, 50), red); // inside the box, outside the region
    EXPECT_EQ(pixel(300, 300), red);

    handler = nullptr; // the default paint validates and draws nothing
    Rect c{200, 200, 210, 210};
    invalidate(window, &c, true);
    ASSERT_TRUE(runUntil([] { return qtPendingRegion().isEmpty(); }));
    EXPECT_EQ(pixel(205, 205), black);
    EXPECT_EQ(pixel(211, 205), red);
}

// A paint answered without beginPaint keeps its region, and is delivered again at
// once with the same region; once validated, no further paint comes.
TEST_F(PaintTest, UnvalidatedPaintIsDeliveredAgainOnce) {
    paintAll();
    int before = qtPaintsDelivered();
    std::vector<Rect> regions;
    handler = [&regions](Window w, uint32_t message, uintptr_t wp, intptr_t lp) {
        if (message != MsgPaint) return defaultWindowProc(w, message, wp, lp);
        if (regions.empty()) { // the first answer leaves the region as it was
            regions.push_back(Rect{-1, -1, -1, -1});
            return 0;
        }
        Rect rc{};
        endPaint(w, beginPaint(w, &rc));
        regions.push_back(rc);
        return 0;
    };
    Rect rc{30, 40, 50, 60};
    invalidate(window, &rc, false);
    runFor(150);
    ASSERT_EQ(qtPaintsDelivered() - before, 2);
    EXPECT_EQ(regions[1].left, 30);
    EXPECT_EQ(regions[1].top, 40);
    EXPECT_EQ(regions[1].right, 50);
    EXPECT_EQ(regions[1].bottom, 60);
    EXPECT_TRUE(qtPendingRegion().isEmpty());
}

// Input before paint before ticks; a timer that fell behind ticks once.
TEST_F(PaintTest, InputComesFirstThenPaintThenOneTickForAllMissedPeriods) {
    paintAll();
    ASSERT_NE(setTimer(window, 7, 300), 0u);
    invalidate(window, nullptr, false);
    QCoreApplication::postEvent(qtDrawArea(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000)); // three periods missed
    log.clear();
    runFor(40);
    std::vector<Event> order;
    for (const Event& event : log)
        if (event.message == MsgChar || event.message == MsgPaint || event.message == MsgTimer)
            order.push_back(event);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].message, MsgChar);
    EXPECT_EQ(order[0].wParam, uintptr_t('a'));
    EXPECT_EQ(order[1].message, MsgPaint);
    EXPECT_EQ(order[2].message, MsgTimer);
    EXPECT_EQ(order[2].wParam, 7u);

    runFor(700); // and it goes on at its period
    EXPECT_GE(eventsOf(MsgTimer).size(), 2u);
    EXPECT_LE(eventsOf(MsgTimer).size(), 4u);
    EXPECT_TRUE(killTimer(window, 7));
    EXPECT_FALSE(killTimer(window, 7));
}

// A paint shows only what it drew, not its whole region: a frame of two lines over an
// invalid client area reaches the screen as those two rows.
TEST_F(PaintTest, APaintShowsOnlyWhatItDrew) {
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
TEST_F(PaintTest, QuietTimerTicksAgainOnItsGrid) {
    QElapsedTimer clock;
    clock.start();
    ASSERT_NE(setTimer(window, 5, 200), 0u);
    quietTimer(window, 5, true);
    log.clear();
    runFor(530);
    EXPECT_TRUE(eventsOf(MsgTimer).empty());
    qint64 cleared = clock.elapsed();
    quietTimer(window, 5, false);
    qint64 gridPoint = (cleared / 200 + 1) * 200;
    ASSERT_TRUE(runUntil([] { return !eventsOf(MsgTimer).empty(); }, 1000));
    qint64 first = clock.elapsed();
    EXPECT_GE(first, gridPoint - 1);
    EXPECT_LT(first, gridPoint + 100);
    ASSERT_TRUE(runUntil([] { return eventsOf(MsgTimer).size() >= 2; }, 1000));
    EXPECT_GE(clock.elapsed() - first, 150);
    quietTimer(window, 5, true);
    EXPECT_TRUE(killTimer(window, 5)); // stopped while quiet: reported as running
    EXPECT_FALSE(killTimer(window, 5));
}

// Minimised: requests pile up unpainted while ticks go on; restoring repaints the
// whole client area, erased.
TEST_F(PaintTest, MinimisedWindowGetsNoPaintsAndRestoringRepaintsAllErased) {
    handler = fillRowsWith(makeColour(255, 0, 0));
    paintAll();
    ASSERT_EQ(pixel(300, 200), red);

    qtFrame()->showMinimized();
    runFor(20);
    int before = qtPaintsDelivered();
    setTimer(window, 9, 20);
    Rect rc{0, 0, 10, 10};
    invalidate(window, &rc, false);
    runFor(150);
    EXPECT_EQ(qtPaintsDelivered(), before);
    EXPECT_GE(eventsOf(MsgTimer).size(), 3u);

    Rect painted{};
    handler = [&painted](Window w, uint32_t message, uintptr_t wp, intptr_t lp) {
        if (message != MsgPaint) return defaultWindowProc(w, message, wp, lp);
        endPaint(w, beginPaint(w, &painted));
        return 0;
    };
    qtFrame()->showNormal();
    ASSERT_TRUE(runUntil([&] { return qtPaintsDelivered() > before; }));
    EXPECT_EQ(painted.left, 0);
    EXPECT_EQ(painted.top, 0);
    EXPECT_EQ(painted.right, qtDrawArea()->width());
    EXPECT_EQ(painted.bottom, qtDrawArea()->height());
    EXPECT_EQ(pixel(300, 200), black);
}

// The close button asks the window procedure; its default destroys the window, whose
// destroy handler ends the loop with its code.
TEST_F(PaintTest, CloseButtonReachesTheProcedureAndTheQuitCodeEndsTheLoop) {
    handler = [](Window w, uint32_t message, uintptr_t wp, intptr_t lp) {
        if (message == MsgDestroy) {
            EXPECT_TRUE(windowExists(w)); // still there while it is told
            postQuit(3);
            return 0;
        }
        return defaultWindowProc(w, message, wp, lp);
    };
    QMetaObject::invokeMethod(
        qtFrame(), [] { qtFrame()->close(); }, Qt::QueuedConnection);
    EXPECT_EQ(runMessageLoop(), 3);
    EXPECT_EQ(eventsOf(MsgClose).size(), 1u);
    EXPECT_EQ(eventsOf(MsgDestroy).size(), 1u);
    EXPECT_FALSE(windowExists(window));
}
