// The model's paint context state, defaultWindowProc and the order of a loop's turn.
// The test stands in for the backend services the model calls: one window, one
// paint context, and a log of the calls.
#include <platform/model/order.h>
#include <platform/model/paint_state.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Tests the model's paint state, its default message handling and its choice of the next turn
// without a real window system. The global functions defined here are the services the model
// calls; they work on one shared window, one paint context, an alive flag and a log of call names.
// That state outlives a test, so the tests that use it set it up first. The turn and input tests
// pass plain values and need none of it.
struct PlatformWindow {};
struct PlatformPaint {
    bool open = false;
    PaintState state;
};

namespace {

PlatformWindow theWindow;
PlatformPaint theDc;
bool windowAlive = true;
std::vector<std::string> calls;

} // namespace

// Gives null for a null, foreign or closed context. The pointer is compared before open is read,
// so a dc that is not theDc is not followed.
PaintState* paintState(PaintDc dc) {
    return dc == &theDc && dc->open ? &dc->state : nullptr;
}
bool windowExists(Window window) {
    return window == &theWindow && windowAlive;
}
PaintDc beginPaint(Window, Rect* rcPaint) {
    calls.push_back("beginPaint");
    *rcPaint = Rect{0, 0, 0, 0};
    // Starts from a fresh PaintState, so selections from an earlier paint do not carry over.
    theDc = PlatformPaint{true, PaintState{}};
    return &theDc;
}
void endPaint(Window, PaintDc) {
    calls.push_back("endPaint");
    // Clears the flag but leaves the state in place; from here on paintState answers null for this
    // context.
    theDc.open = false;
}
void destroyWindow(Window) {
    calls.push_back("destroyWindow");
}

namespace {

TEST(ModelPaintState, SelectionsHandBackWhatWasThereAndModesRestore) {
    theDc = PlatformPaint{true, PaintState{}};
    // Made-up addresses that serve as distinct handles; the test compares them and does not look
    // behind them.
    auto* font = reinterpret_cast<Font>(0x10);
    auto* pen = reinterpret_cast<Pen>(0x20);
    EXPECT_EQ(selectFont(&theDc, font), nullptr); // a fresh context's stand-ins
    EXPECT_EQ(selectFont(&theDc, nullptr), font);
    EXPECT_EQ(selectPen(&theDc, pen), nullptr);
    // Choosing the pen already in place hands back that same pen, not null.
    EXPECT_EQ(selectPen(&theDc, pen), pen);
    setTextColour(&theDc, makeColour(1, 2, 3));
    EXPECT_EQ(theDc.state.colour, makeColour(1, 2, 3));

    int before = setTransparentMode(&theDc);
    EXPECT_EQ(before, modeOpaque);
    EXPECT_EQ(theDc.state.mode, modeTransparent);
    // A second call reports transparent as the earlier mode, so a caller has to keep the first
    // result, as before does here, to get back to opaque.
    EXPECT_EQ(setTransparentMode(&theDc), modeTransparent);
    restoreMode(&theDc, 99); // not a mode: nothing changes
    EXPECT_EQ(theDc.state.mode, modeTransparent);
    restoreMode(&theDc, before);
    EXPECT_EQ(theDc.state.mode, modeOpaque);
}

TEST(ModelPaintState, AContextThatCannotDrawChangesNothing) {
    theDc = PlatformPaint{false, PaintState{}};
    auto* font = reinterpret_cast<Font>(0x10);
    // Two ways of being unable to draw: no context at all, and one that exists but is closed.
    for (PaintDc dc : {static_cast<PaintDc>(nullptr), static_cast<PaintDc>(&theDc)}) {
        EXPECT_EQ(selectFont(dc, font), nullptr);
        EXPECT_EQ(selectPen(dc, reinterpret_cast<Pen>(0x20)), nullptr);
        EXPECT_EQ(setTransparentMode(dc), 0);
        setTextColour(dc, makeColour(9, 9, 9));
        restoreMode(dc, modeTransparent);
    }
    // Read straight from theDc, since paintState gives null for a closed context; the values must
    // still be those of a new PaintState.
    EXPECT_EQ(theDc.state.font, nullptr);
    EXPECT_EQ(theDc.state.colour, Colour(0));
    EXPECT_EQ(theDc.state.mode, modeOpaque);
}

TEST(ModelDefaultProc, PaintValidatesCloseDestroysTheRestIsLeft) {
    struct Case {
        uint32_t message;
        bool alive;
        // Within a Case this name hides the global log; the loop below compares the two, order
        // included.
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {MsgPaint, true, {"beginPaint", "endPaint"}},
        {MsgClose, true, {"destroyWindow"}},
        {MsgChar, true, {}},
        {MsgTimer, true, {}},
        {MsgCommand, true, {}},
        {MsgPaint, false, {}}, // a window that is gone: nothing
        {MsgClose, false, {}},
    };
    for (const Case& c : cases) {
        // The log must be emptied first, or the calls of the previous message would count towards
        // this one.
        calls.clear();
        windowAlive = c.alive;
        EXPECT_EQ(defaultWindowProc(&theWindow, c.message, 0, 0), 0);
        EXPECT_EQ(calls, c.calls) << "message " << c.message << (c.alive ? "" : " (gone)");
    }
    // The flag is shared, and the last case left it false.
    windowAlive = true;
}

TEST(ModelOrder, InputThenPaintThenTickThenIdle) {
    struct Case {
        bool input, paint, tick;
        Turn turn;
    };
    // All eight combinations of the three flags. Input wins whenever it is set, paint beats the
    // tick, and Idle is left for when none is set.
    const Case cases[] = {
        {true, true, true, Turn::Input},   {true, false, false, Turn::Input},
        {false, true, true, Turn::Paint},  {false, true, false, Turn::Paint},
        {false, false, true, Turn::Timer}, {false, false, false, Turn::Idle},
        {true, false, true, Turn::Input},  {true, true, false, Turn::Input},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextTurn(c.input, c.paint, c.tick), c.turn) << c.input << c.paint << c.tick;
}

TEST(ModelOrder, ABoxHoldsOffInputOnly) {
    // MsgClose and MsgCommand count as input along with keys and clicks, while MsgDestroy and
    // MsgInitMenuPopup in the second list do not.
    for (uint32_t message : {MsgChar, MsgLButtonDown, MsgRButtonDown, MsgCommand, MsgClose})
        EXPECT_TRUE(isWindowInput(message)) << message;
    for (uint32_t message : {MsgPaint, MsgTimer, MsgCreate, MsgDestroy, MsgInitMenuPopup})
        EXPECT_FALSE(isWindowInput(message)) << message;
}

} // namespace
