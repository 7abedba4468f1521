// The scan-line wipe: frame counts, the pixels of chosen frames, the hand-over.
#include <support/fixture.h>

#include <layout/layout.h>

namespace {

// A picture whose every pixel tells its position: 0x00RRGGBB with x and y mixed in.
uint32_t patternAt(int x, int y) {
    return uint32_t(0x400000 + (y << 10) + x) & 0xFFFFFF;
}

std::vector<uint32_t> pattern() {
    std::vector<uint32_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            pixels[size_t(y * 640 + x)] = patternAt(x, y);
    return pixels;
}

class WipeTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        simSetPicture("TOP", pattern());
    }
    // Frames until the wipe ends, one 50 ms tick at a time.
    int framesToEnd() {
        int paints = simPaints();
        finishWipe();
        return simPaints() - paints;
    }
};

TEST_F(WipeTest, TheOpeningWipeTakesTwentyFiveFramesThenTheTitleIsPainted) {
    ASSERT_TRUE(bootGame());
    EXPECT_EQ(simPaints(), 1); // the first frame is the window's first paint
    EXPECT_EQ(game.wipeStep, 17);
    int frames = 1 + framesToEnd();
    // the final paint is the title painter, not a frame
    EXPECT_EQ(frames - 1, 25);
    EXPECT_EQ(textsIn(rcPressReturn).size(), 1u);
    EXPECT_EQ(game.wipeStep, 0);
    EXPECT_EQ(game.wipePhase, 0);
}

TEST_F(WipeTest, LaterWipesTakeFortyOneFramesAtFiftyMilliseconds) {
    bootToTitle();
    uint32_t start = simNow();
    simRightClick();
    int frames = framesToEnd() - 1; // less the records painter's paint
    EXPECT_EQ(frames, 41);
    EXPECT_EQ(simNow() - start, 41u * 50u);
}

// Outside a wipe the frame timer is quiet; a change of screen made between two of
// its ticks still gets its first frame at the next tick of the grid set up at start.
TEST_F(WipeTest, FrameTimerIsQuietBetweenWipesAndKeepsItsGrid) {
    ASSERT_TRUE(bootGame());
    uint32_t gridOrigin = simNow(); // the frame timer starts at window set-up
    EXPECT_FALSE(simTimerQuiet(TIMER_FRAME));
    finishWipe();
    EXPECT_TRUE(simTimerQuiet(TIMER_FRAME));
    simAdvance(1000 + 23);
    int quiet = simQuietTicks();
    EXPECT_GE(quiet, 20);
    int paints = simPaints();
    simRightClick();
    EXPECT_FALSE(simTimerQuiet(TIMER_FRAME));
    uint32_t nextTick = gridOrigin + ((simNow() - gridOrigin) / 50 + 1) * 50;
    simAdvance(nextTick - simNow() - 1);
    EXPECT_EQ(simPaints(), paints);
    simAdvance(1);
    EXPECT_EQ(simPaints(), paints + 1); // the first closing frame
    EXPECT_EQ(game.wipeStep, 1);
    finishWipe();
    EXPECT_TRUE(simTimerQuiet(TIMER_FRAME));
    EXPECT_EQ(simQuietTicks(), quiet);
    simAdvance(500);
    EXPECT_EQ(simQuietTicks(), quiet + 10);
}

TEST_F(WipeTest, ClosingDrawsBlackRowsDownEachBandOpeningRevealsThePicture) {
    bootToTitle();
    EXPECT_EQ(simPixel(10, 25), patternAt(10, 25));
    simSetPicture("HISCORE", std::vector<uint32_t>(640 * 480, 0x00FFFFFF));
    simRightClick();
    for (int k = 0; k <= 4; ++k)
        simAdvance(50); // closing frames at offsets 0..4
    for (int band = 0; band < 21; ++band) {
        for (int offset = 0; offset < 20; ++offset) {
            int y = band * 20 + offset;
            uint32_t expected = offset <= 4 ? 0u : patternAt(300, y);
            ASSERT_EQ(simPixel(300, y), expected) << "row " << y;
        }
    }
    for (int k = 5; k <= 20; ++k)
        simAdvance(50); // the rest of the closing: all black
    for (int y = 0; y < 434; y += 7)
        ASSERT_EQ(simPixel(600, y), 0u) << "row " << y;

    for (int k = 0; k < 3; ++k)
        simAdvance(50); // opening at offsets 20, 19, 18
    for (int y = 0; y < 434; ++y) {
        int offset = y % 20;
        bool revealed = offset >= 18 || (offset == 0 && y > 0);
        ASSERT_EQ(simPixel(5, y), revealed ? 0x00FFFFFFu : 0u) << "row " << y;
    }
    finishWipe();
    EXPECT_EQ(simPixel(5, 0), 0x00FFFFFFu); // row 0 comes with the painter's full repaint
}

TEST_F(WipeTest, TheEndOfAWipeRepaintsTheWholeWindow) {
    bootToTitle();
    simClearTexts();
    simRightClick();
    finishWipe();
    std::vector<SimText> lines = textsIn(rcHiScore);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].clip.size(), 1u);
    EXPECT_EQ(lines[0].clip[0].left, 0);
    EXPECT_EQ(lines[0].clip[0].top, 0);
    EXPECT_EQ(lines[0].clip[0].right, 634);
    EXPECT_EQ(lines[0].clip[0].bottom, 434);
}

TEST_F(WipeTest, ClockTicksOfAnAbandonedGameAddFrames) {
    bootToTitle();
    enterCountdown();
    simCommand(IDM_TITLE); // the clock goes on running
    uint32_t start = simNow();
    finishWipe();
    // 41 frames; the ticks of the clock bring two of them, so the frame timer
    // needs fewer than 41 periods.
    EXPECT_LT(simNow() - start, 41u * 50u);
    EXPECT_GE(simNow() - start, 39u * 50u);
}

} // namespace
