// Rules 1 to 6 of platform.h, on whichever backend this program was built with (rule 7,
// the quiet timer's grid: quiet_timer_test.cpp).
#include "probe.h"

#include <algorithm>

namespace {

constexpr uint32_t blue = rgb(0, 0, 255), black = 0;

void expectRect(const Rect& got, const Rect& want) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

} // namespace

// Rule 2: a new window's first paint covers the whole client area, erased to black.
TEST_F(Conformance, NewWindowIsPaintedWholeAndStartsBlack) {
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_GT(client.right, 600);
    EXPECT_GT(client.bottom, 400);
    for (uint32_t pixel : before)
        ASSERT_EQ(pixel, black);
}

// Rule 1: a key pressed while a tick's handler is busy goes first, then the paint
// the tick asked for, then the timer that fell behind, once for all its missed periods:
// no burst of catch-up ticks follows (whether the next tick keeps the old grid, as
// Windows', or starts a fresh period, the two periods after the late tick hold at
// most two more, where catching up would deliver six).
TEST_F(Conformance, AfterABusyTickInputThenPaintThenOneLateTick) {
    constexpr uint32_t period = 50;
    std::vector<uint32_t> tickMs;
    probe.onTimer = [&tickMs](Window w, uintptr_t) {
        tickMs.push_back(systemMs());
        if (tickMs.size() > 1) return;
        invalidateSpot(w);
        driverKey('x');
        driverStall(6 * period);
    };
    ASSERT_NE(setTimer(window, 1, period), 0u);
    ASSERT_TRUE(driverRunUntil([&tickMs] { return tickMs.size() >= 2; }));
    uint32_t late = tickMs[1];
    driverRunFor(int(2 * period));
    EXPECT_TRUE(killTimer(window, 1));
    EXPECT_FALSE(killTimer(window, 1));
    ASSERT_GE(probe.log.size(), 4u);
    EXPECT_EQ(Log(probe.log.begin(), probe.log.begin() + 4),
              (Log{"timer 1", "char x", "paint", "timer 1"}));
    auto soonAfter = std::count_if(tickMs.begin() + 2, tickMs.end(),
                                   [late](uint32_t at) { return at - late < 2 * period; });
    EXPECT_LE(soonAfter, 2) << "ticks within two periods of the late one";
}

// Rule 1: input of every kind reaches the procedure in the order it was given.
TEST_F(Conformance, InputArrivesInItsOwnOrder) {
    driverKey('a');
    driverClick();
    driverCommand(7);
    driverKey('b');
    ASSERT_TRUE(driverRunUntil([] { return probe.log.size() >= 4; }));
    driverRunFor(30);
    EXPECT_EQ(probe.log, (Log{"char a", "click", "command 7", "char b"}));
}

// Rules 1 and 2: requests merge into one paint whose box bounds them all, drawing is
// clipped to the requested rectangles (not their box), off-client parts are dropped,
// an erasing request blackens its region first, and every paint starts with a fresh
// context.
TEST_F(Conformance, RequestsMergeIntoOnePaintClippedToTheirUnion) {
    probe.fill = makeColour(0, 0, 255);
    probe.paintFont = createFont(20, 0, 100, 128, "MS Gothic");
    Rect left = {10, 10, 20, 20}, right = {40, 12, 50, 30}, insideLeft = {12, 12, 15, 15};
    Rect offClient = {700, 0, 800, 10};
    for (const Rect* rc : {&left, &right, &insideLeft, &offClient})
        invalidate(window, rc, false);
    int paints = probe.paints;
    ASSERT_TRUE(driverRunUntil([paints] { return probe.paints > paints; }));
    driverRunFor(50);
    EXPECT_EQ(probe.paints, paints + 1);
    expectRect(probe.lastPaint, {10, 10, 50, 30});
    struct Case {
        int x, y;
        uint32_t pixel;
    };
    const Case cases[] = {
        {10, 10, blue}, {19, 19, blue}, {49, 29, blue}, {40, 12, blue}, {9, 10, red},
        {30, 15, red}, // inside the box, between the rectangles
        {15, 25, red},  {20, 15, red},  {50, 29, red},  {49, 30, red},  {45, 11, red},
    };
    for (const Case& c : cases)
        EXPECT_EQ(driverPixel(c.x, c.y), c.pixel) << c.x << "," << c.y;

    Font initial = probe.fontBefore;
    EXPECT_NE(initial, probe.paintFont);
    probe.draw = false;
    Rect erased = {200, 200, 210, 210};
    invalidate(window, &erased, true);
    ASSERT_TRUE(driverRunUntil([paints] { return probe.paints > paints + 1; }));
    EXPECT_EQ(probe.fontBefore, initial); // nothing carried over from the last paint
    EXPECT_EQ(driverPixel(200, 200), black);
    EXPECT_EQ(driverPixel(209, 209), black);
    EXPECT_EQ(driverPixel(210, 205), red);
    EXPECT_EQ(driverPixel(205, 199), red);
    EXPECT_EQ(driverPixel(15, 15), blue);
    deleteFont(probe.paintFont);
}

// Rule 3: a paint answered without beginPaint comes again, with the same region,
// until one validates it; then no more.
TEST_F(Conformance, UnvalidatedPaintIsDeliveredAgainUntilValidated) {
    probe.leavePending = 2;
    Rect rc = {30, 40, 50, 60};
    invalidate(window, &rc, false);
    ASSERT_TRUE(driverRunUntil([] { return logCount("paint") > 0; }));
    driverRunFor(100);
    EXPECT_EQ(probe.log, (Log{"paint left pending", "paint left pending", "paint"}));
    expectRect(probe.lastPaint, rc);
}

// Rule 3: the repeated paint comes as soon as no input waits: after a key pressed
// meanwhile, before anything else.
TEST_F(Conformance, UnvalidatedPaintComesAgainOnceInputIsHandled) {
    probe.leavePending = 1;
    probe.onLeavePending = [](Window) { driverKey('b'); };
    invalidateSpot(window);
    ASSERT_TRUE(driverRunUntil([] { return logCount("paint") > 0; }));
    driverRunFor(50);
    EXPECT_EQ(probe.log, (Log{"paint left pending", "char b", "paint"}));
}

// Rule 4: minimised, requests pile up unpainted while ticks go on; restoring paints
// the whole client area, erased.
TEST_F(Conformance, MinimisedGetsNoPaintsAndRestoringRepaintsAllErased) {
    int ticks = 0;
    probe.onTimer = [&ticks](Window w, uintptr_t) {
        ++ticks;
        invalidateSpot(w);
    };
    driverMinimise();
    int paints = probe.paints;
    ASSERT_NE(setTimer(window, 1, 20), 0u);
    ASSERT_TRUE(driverRunUntil([&ticks] { return ticks >= 5; }));
    EXPECT_EQ(probe.paints, paints);

    EXPECT_TRUE(killTimer(window, 1));

    probe.draw = false;
    probe.log.clear();
    driverRestore();
    ASSERT_TRUE(driverRunUntil([paints] { return probe.paints > paints; }));
    driverRunFor(50);
    EXPECT_EQ(probe.log, (Log{"paint"})); // one paint for everything asked meanwhile
    expectRect(probe.lastPaint, client);
    for (int y = 0; y < client.bottom; y += 17)
        for (int x = 0; x < client.right; x += 23)
            ASSERT_EQ(driverPixel(x, y), black) << x << "," << y;
}

// Rule 5: a box opened from a tick keeps both timers (the opening one too) and the
// paints their ticks ask for going, drops input aimed at the window, and returns the
// answer; afterwards input and ticks flow again. The box is answered once it has seen
// ten frame ticks, three clock ticks and ten paints (however long a loaded machine
// takes); one that holds them up is answered when its budget is over, short of them.
TEST_F(Conformance, BoxRunsTimersAndPaintsDropsInputAndAnswers) {
    struct Counts {
        int frameTicks = 0, clockTicks = 0, paints = 0;
    };
    Counts counts, atOpen, atAnswer;
    int answer = -1;
    bool boxUp = false, pressed = false, answering = false;
    probe.onTimer = [&](Window w, uintptr_t id) {
        if (id == 1) {
            ++counts.frameTicks;
            invalidateSpot(w);
            if (boxUp && !pressed && counts.frameTicks - atOpen.frameTicks >= 3) {
                pressed = true; // the user presses a key, clicks and picks a command
                driverKey('z');
                driverClick();
                driverCommand(7);
            }
            if (boxUp && pressed && !answering && counts.frameTicks - atOpen.frameTicks >= 10 &&
                counts.clockTicks - atOpen.clockTicks >= 3 && probe.paints - atOpen.paints >= 10) {
                answering = true;
                driverAnswerOpenBox();
            }
            return;
        }
        if (++counts.clockTicks != 1) return;
        counts.paints = probe.paints;
        atOpen = counts;
        boxUp = true;
        answer = messageBox(w, "quit?", "Box", BoxYesNo | BoxIconQuestion);
        boxUp = false;
        counts.paints = probe.paints;
        atAnswer = counts;
    };
    ASSERT_NE(setTimer(window, 1, 20), 0u);
    ASSERT_NE(setTimer(window, 2, 100), 0u);
    driverAnswerNextBox(AnswerYes, 5000);
    ASSERT_TRUE(driverRunUntil([&answer] { return answer != -1; }, 8000));
    EXPECT_EQ(answer, AnswerYes);
    EXPECT_GE(atAnswer.frameTicks - atOpen.frameTicks, 10);
    EXPECT_GE(atAnswer.clockTicks - atOpen.clockTicks, 3);
    EXPECT_GE(atAnswer.paints - atOpen.paints, 10);
    EXPECT_EQ(logIndex("char z"), -1);
    EXPECT_EQ(logIndex("click"), -1);
    EXPECT_EQ(logIndex("command 7"), -1);
    EXPECT_TRUE(pressed);

    driverKey('k');
    ASSERT_TRUE(driverRunUntil([] { return logIndex("char k") != -1; }));
    int clockTicks = counts.clockTicks;
    ASSERT_TRUE(driverRunUntil([&] { return counts.clockTicks > clockTicks; }));
    killTimer(window, 1);
    killTimer(window, 2);
}

// Rule 5: a box opened from a tick while another box is up runs a loop of its own;
// each returns its own answer, the inner one first. The inner one is answered once
// two ticks have come under it (its 3 s are a budget).
TEST_F(Conformance, BoxInsideABoxAnswersInnerFirst) {
    int ticksUnderInner = 0;
    bool innerUp = false;
    probe.onChar = [](Window w, uintptr_t) {
        int answer = messageBox(w, "quit?", "outer", BoxYesNo | BoxIconQuestion);
        probe.log.push_back("outer answered " + std::to_string(answer));
    };
    probe.onTimer = [&](Window w, uintptr_t) {
        if (innerUp && ++ticksUnderInner == 2) driverAnswerOpenBox();
        if (logCount("timer 1") != 1) return;
        innerUp = true;
        int answer = messageBox(w, "note", "inner", BoxOk | BoxIconInformation);
        innerUp = false;
        probe.log.push_back("inner answered " + std::to_string(answer));
    };
    ASSERT_NE(setTimer(window, 1, 50), 0u);
    driverAnswerNextBox(AnswerYes, 400);
    driverAnswerNextBox(AnswerOk, 3000);
    driverKey('b');
    ASSERT_TRUE(driverRunUntil([] { return logIndex("outer answered 6") != -1; }, 6000));
    killTimer(window, 1);
    EXPECT_EQ(probe.log.front(), "char b");
    int inner = logIndex("inner answered 1");
    ASSERT_NE(inner, -1);
    EXPECT_LT(inner, logIndex("outer answered 6"));
    EXPECT_GE(ticksUnderInner, 2);
}

// Rule 6: destroyWindow called from a handler delivers MsgDestroy before it returns,
// with the window still there while it is told; its quit code ends the loop; then
// no timer ticks and input goes nowhere.
TEST_F(Conformance, DestroyDeliversDestroyAtOnceAndQuitEndsTheLoop) {
    bool goneAfter = false;
    Log atReturn;
    probe.onChar = [&](Window w, uintptr_t) {
        destroyWindow(w);
        atReturn = probe.log;
        goneAfter = !windowExists(w);
    };
    probe.destroyQuitCode = 4;
    ASSERT_NE(setTimer(window, 1, 20), 0u);
    driverKey('q');
    ASSERT_TRUE(driverRunUntil([this] { return !windowExists(window); }));
    EXPECT_EQ(runMessageLoop(), 4);
    EXPECT_EQ(atReturn.back(), "destroy");
    EXPECT_TRUE(probe.existedAtDestroy);
    EXPECT_TRUE(goneAfter);

    Log atEnd = probe.log;
    driverKey('a');
    driverRunFor(100);
    EXPECT_EQ(probe.log, atEnd);
}

// Rule 6: the close button asks the procedure; by default that destroys the window,
// whose destroy handler ends the loop.
TEST_F(Conformance, CloseButtonByDefaultDestroysAndEndsTheLoop) {
    driverCloseButton();
    ASSERT_TRUE(driverRunUntil([this] { return !windowExists(window); }));
    EXPECT_EQ(runMessageLoop(), 3);
    EXPECT_EQ(probe.log, (Log{"close", "destroy"}));
    EXPECT_TRUE(probe.existedAtDestroy);
}
