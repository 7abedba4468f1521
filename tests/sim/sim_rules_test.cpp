// The simulated platform's own details of the backend rules, which the conformance
// suite (tests/conformance) checks on every backend: exact virtual times, the order of
// timers due at the same millisecond, its region bookkeeping, its framebuffer's exact
// pixels, its box log and scripted answers, and its guard against a paint loop.
#include <platform/sim/sim.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Probe {
    std::vector<std::string> log;
    Surface fill = nullptr;    // paints copy rcPaint from this (null: black)
    bool draw = true;          // false: paints validate and draw nothing
    int leavePending = 0;      // the next paints return without beginPaint
    Rect lastPaint = {};       // rcPaint of the latest paint
    Font paintFont = nullptr;  // each paint selects this...
    Font fontBefore = nullptr; // ...and keeps what was selected before it
    void (*onTimer)(Window, uintptr_t) = nullptr;
    void (*onChar)(Window, uintptr_t) = nullptr;
};
Probe probe;

int32_t probeProc(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case MsgPaint: {
        if (probe.leavePending > 0) {
            --probe.leavePending;
            probe.log.push_back("paint left pending");
            return 0;
        }
        Rect rc;
        PaintDc dc = beginPaint(window, &rc);
        probe.lastPaint = rc;
        probe.fontBefore = selectFont(dc, probe.paintFont);
        if (probe.draw)
            copySurface(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, probe.fill,
                        rc.left, rc.top);
        endPaint(window, dc);
        probe.log.push_back("paint");
        return 0;
    }
    case MsgTimer:
        probe.log.push_back("timer " + std::to_string(wParam));
        if (probe.onTimer) probe.onTimer(window, wParam);
        return 0;
    case MsgChar:
        probe.log.push_back("char " + std::string(1, char(wParam)));
        if (probe.onChar) probe.onChar(window, wParam);
        return 0;
    case MsgClose: probe.log.push_back("close"); break;
    case MsgDestroy:
        probe.log.push_back("destroy");
        postQuit(3);
        return 0;
    default: break;
    }
    return defaultWindowProc(window, message, wParam, lParam);
}

void invalidateSpot(Window window, uintptr_t) {
    Rect rc = {0, 0, 8, 8};
    invalidate(window, &rc, false);
}

using Log = std::vector<std::string>;

// A shown window on the probe, painted once with the picture "A" everywhere.
class SimRules : public ::testing::Test {
  protected:
    Window window = nullptr;
    Surface pictureA = nullptr, pictureB = nullptr;
    uint32_t colourA = simPictureColour("A"), colourB = simPictureColour("B");

    void SetUp() override {
        simReset();
        probe = Probe{};
        static const MenuEntry menu[] = {{MenuItem, "&Go", 7}};
        registerWindowClass({probeProc, "probe", "ICON", menu, 1});
        window = createWindow("probe", "Probe", 640, 480);
        ASSERT_NE(window, nullptr);
        pictureA = loadPicture(moduleInstance(), "A");
        pictureB = loadPicture(moduleInstance(), "B");
        probe.fill = pictureA;
        showWindow(window, 0);
        updateWindow(window);
        ASSERT_EQ(simPixel(633, 433), colourA);
        probe.log.clear();
    }
};

TEST_F(SimRules, InputThenPaintThenEachDueTimerWithItsPaint) {
    probe.onTimer = invalidateSpot;
    probe.onChar = invalidateSpot;
    setTimer(window, 7, 50);
    setTimer(window, 3, 50);
    simAdvance(49);
    invalidateSpot(window, 0); // a paint waits: the input still goes first
    simChar('a');
    EXPECT_EQ(probe.log, (Log{"char a", "paint"}));

    probe.log.clear();
    simAfterTick(3, [] { simPostChar('p'); }); // a key pressed during the tick goes first
    simAdvance(1); // both due at the same ms: the lower id first, a paint after each
    EXPECT_EQ(probe.log, (Log{"timer 3", "char p", "paint", "timer 7", "paint"}));

    probe.log.clear();
    setTimer(window, 7, 20); // restarted: due 20 ms from now, before timer 3
    simAdvance(50);
    EXPECT_EQ(probe.log, (Log{"timer 7", "paint", "timer 7", "paint", "timer 3", "paint"}));
}

TEST_F(SimRules, TimerBehindManyPeriodsTicksOnceThenAPeriodFromNow) {
    setTimer(window, 5, 50);
    simStall(1000);
    EXPECT_TRUE(probe.log.empty());
    simChar('x'); // the input goes first, then the late timer, once
    EXPECT_EQ(probe.log, (Log{"char x", "timer 5"}));

    probe.log.clear();
    simAdvance(49);
    EXPECT_TRUE(probe.log.empty());
    simAdvance(1);
    EXPECT_EQ(probe.log, (Log{"timer 5"}));
}

// A quiet timer wakes no one but keeps its grid: cleared off the grid, its next tick
// comes at the next grid point; killTimer stops it as a running one; setTimer
// starts it afresh and not quiet.
TEST_F(SimRules, QuietTimerKeepsItsGridAndTicksAgainWhereItWouldHave) {
    setTimer(window, 4, 50);
    simAdvance(50);
    EXPECT_EQ(probe.log, (Log{"timer 4"}));
    probe.log.clear();
    quietTimer(window, 4, true);
    EXPECT_TRUE(simTimerQuiet(4));
    simAdvance(230); // grid points at 100..250 pass unseen
    EXPECT_TRUE(probe.log.empty());
    EXPECT_EQ(simQuietTicks(), 4);
    quietTimer(window, 4, false); // at 280: the next grid point is 300, not 330
    simAdvance(19);
    EXPECT_TRUE(probe.log.empty());
    simAdvance(1);
    EXPECT_EQ(probe.log, (Log{"timer 4"}));

    quietTimer(window, 4, true);
    quietTimer(window, 99, true); // no such timer: nothing
    EXPECT_FALSE(simTimerQuiet(99));
    EXPECT_TRUE(killTimer(window, 4));
    EXPECT_FALSE(simTimerRunning(4));

    probe.log.clear();
    setTimer(window, 4, 50);
    EXPECT_FALSE(simTimerQuiet(4));
    simAdvance(50);
    EXPECT_EQ(probe.log, (Log{"timer 4"}));
}

// Missed while the machine was busy, a tick still due when the hint is cleared comes
// after the input, as a late tick of a timer that was never quiet.
TEST_F(SimRules, QuietTimerClearedLateTicksOnceAtOnce) {
    setTimer(window, 4, 50);
    quietTimer(window, 4, true);
    simStall(120);
    probe.onChar = [](Window w, uintptr_t) { quietTimer(w, 4, false); };
    simChar('q');
    EXPECT_EQ(probe.log, (Log{"char q", "timer 4"}));
}

// The region keeps no rectangle inside another and nothing off the client area; the
// sim's stand-in for a paint's initial font is null.
TEST_F(SimRules, RegionKeepsOnlyRectanglesNotInsideAnotherAndInitialFontIsNull) {
    probe.paintFont = createFont(20, 0, 100, 128, "x");
    Rect left = {10, 10, 20, 20}, right = {40, 12, 50, 30}, insideLeft = {12, 12, 15, 15};
    invalidate(window, &left, false);
    invalidate(window, &right, false);
    invalidate(window, &insideLeft, false);
    Rect offClient = {700, 0, 800, 10};
    invalidate(window, &offClient, false);
    EXPECT_EQ(simPendingRegion().size(), 2u);
    simPump();
    EXPECT_TRUE(simPendingRegion().empty());
    simUncover();
    EXPECT_EQ(probe.fontBefore, nullptr);
}

TEST_F(SimRules, DrawingLandsOnlyInTheRegionWithExactPixels) {
    std::vector<uint32_t> pixels(4 * 2);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0x100000u * uint32_t(i + 1);
    simSetPicture("SMALL", pixels, 4, 2);
    Surface small = loadPicture(moduleInstance(), "SMALL");
    Rect top = {0, 0, 634, 3}, band = {0, 10, 30, 11};
    invalidate(window, &top, false);
    invalidate(window, &band, false);

    Rect rc;
    PaintDc dc = beginPaint(window, &rc);
    copySurface(dc, 1, 0, 6, 3, small, 0, 0); // beyond the 4 by 2 picture: black
    copySurface(dc, 200, 0, 5, 5, nullptr, 0, 0);
    Pen pen = makePen(makeColour(255, 0, 0));
    EXPECT_EQ(selectPen(dc, pen), nullptr);
    drawLine(dc, 0, 10, 20, 10); // up to but excluding x = 20
    drawLine(dc, 25, 0, 25, 20); // vertical, through both rectangles and the gap
    endPaint(window, dc);
    copySurface(dc, 0, 0, 1, 1, nullptr, 0, 0); // after endPaint: nothing

    struct Case {
        int x, y;
        uint32_t pixel;
    };
    const Case cases[] = {
        {0, 0, colourA},    {1, 0, pixels[0]}, {4, 1, pixels[7]}, {5, 0, 0},
        {1, 2, 0},          {202, 1, 0},       {202, 3, colourA}, {0, 10, 0xFF0000},
        {19, 10, 0xFF0000}, {20, 10, colourA}, {25, 2, 0xFF0000}, {25, 5, colourA},
        {25, 10, 0xFF0000}, {25, 11, colourA},
    };
    for (const Case& c : cases)
        EXPECT_EQ(simPixel(c.x, c.y), c.pixel) << c.x << "," << c.y;
    deletePen(pen);
    EXPECT_EQ(simLivePens(), 0);
}

TEST_F(SimRules, PaintThatNeverValidatesAborts) {
    probe.leavePending = 1 << 30;
    EXPECT_DEATH(simUncover(), "without validating");
}

TEST_F(SimRules, BoxLoopRunsTimersAndPaintsHoldsInputAndNests) {
    probe.onChar = [](Window w, uintptr_t) {
        int answer = messageBox(w, "quit?", "outer", BoxYesNo | BoxIconQuestion);
        probe.log.push_back("outer answered " + std::to_string(answer));
    };
    probe.onTimer = [](Window w, uintptr_t id) {
        invalidateSpot(w, id);
        simChar('z'); // input while a box is up is dropped
        simPostChar('y');
        if (simBoxes().size() == 1) {
            int answer = messageBox(w, "note", "inner", BoxOk | BoxIconInformation);
            probe.log.push_back("inner answered " + std::to_string(answer));
        }
    };
    setTimer(window, 1, 100);
    simQueueBoxAnswer(AnswerYes, 250);
    simQueueBoxAnswer(AnswerOk, 120);
    uint32_t start = simNow();
    simChar('b');

    EXPECT_EQ(probe.log, (Log{"char b", "timer 1", "paint", "timer 1", "paint", "inner answered 1",
                              "outer answered 6"}));
    EXPECT_EQ(simNow(), start + 250);
    ASSERT_EQ(simBoxes().size(), 2u);
    EXPECT_EQ(simBoxes()[0].caption, "outer");
    EXPECT_EQ(simBoxes()[0].answer, AnswerYes);
    EXPECT_EQ(simBoxes()[0].atMs, start);
    EXPECT_EQ(simBoxes()[1].answer, AnswerOk);
    EXPECT_EQ(simBoxes()[1].atMs, start + 100);

    // Unscripted boxes answer at once; a box that cannot be shown answers none.
    probe.onTimer = nullptr;
    EXPECT_EQ(messageBox(window, "q", "c", BoxYesNo | BoxIconQuestion), AnswerNo);
    EXPECT_EQ(messageBox(nullptr, "n", "c", BoxOk | BoxIconWarning), AnswerOk);
    simQueueBoxAnswer(AnswerNone, 500);
    EXPECT_EQ(messageBox(window, "q", "c", BoxYesNo), AnswerNone);
    EXPECT_EQ(simBoxes().back().answer, 0);
    EXPECT_EQ(simNow(), start + 250);
}

} // namespace
