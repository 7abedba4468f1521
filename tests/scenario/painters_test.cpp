// The painters: what each screen draws, where, in which font and colour, and the
// picture restored under exactly what was marked.
#include <support/fixture.h>

#include <layout/layout.h>

#include <cstring>

namespace {

// Judges the last text drawn in the rectangle, so earlier paints do not matter. ASSERT_FALSE
// returns from this helper only; the calling test runs on after a failure.
void expectText(const Rect& rc, const char* text, Font font, Colour colour, uint32_t flags) {
    std::vector<SimText> drawn = textsIn(rc);
    ASSERT_FALSE(drawn.empty()) << text;
    const SimText& t = drawn.back();
    EXPECT_EQ(t.text, text);
    EXPECT_EQ(t.font, font) << text;
    EXPECT_EQ(t.colour, colour) << text;
    EXPECT_EQ(t.flags, flags) << text;
    EXPECT_TRUE(t.transparent) << text;
}

using PainterTest = SimTest;

TEST_F(PainterTest, FontsAreMadeAtSetUpInTheirOrder) {
    ASSERT_TRUE(bootGame());
    struct Expected {
        Font font;
        int height, width, weight;
        const char* face;
    } expected[] = {
        {game.fontMincho20, 20, 0, 100, "MS明朝"},
        {game.fontGothic25, 25, 10, 100, "MSゴシック"},
        {game.fontGothicBold20, 20, 0, 600, "MSゴシック"},
        {game.fontGothic30, 30, 0, 100, "MSゴシック"},
        {game.fontGothic40, 40, 0, 100, "MSゴシック"},
    };
    for (const Expected& e : expected) {
        SimFont f = simFontOf(e.font);
        EXPECT_EQ(f.height, e.height);
        EXPECT_EQ(f.width, e.width);
        EXPECT_EQ(f.weight, e.weight);
        EXPECT_EQ(f.charset, 128);
        EXPECT_EQ(f.face, e.face);
    }
    // Four characters at 2 bytes, "[%d" at 3, three more characters at 2 bytes and "]" at 1: 8 + 3
    // + 6 + 1 = 18. In UTF-8 it would be 25.
    EXPECT_EQ(std::strlen("反応時間[%dミリ秒]"), 18u); // the texts are CP932 bytes
}

TEST_F(PainterTest, TitleDrawsTheOrangePrompt) {
    bootToTitle();
    expectText(rcPressReturn, "press RETURN key to start", game.fontGothic25, colourOrange,
               DrawCenter);
}

TEST_F(PainterTest, PlayScreenDrawsItsSevenTextsAndStampsTheTime) {
    bootToTitle();
    enterPlaying();
    simClearTexts();
    // Uncovering forces a paint of the screen; with the log just cleared, the count is that of one
    // paint.
    simUncover();
    ASSERT_EQ(simTexts().size(), 7u);
    expectText(rcDisplay, game.displayText, game.fontGothic25, colourBlack, DrawCenter);
    expectText(rcRomaji, game.romajiText, game.fontGothic25, colourOrange, DrawLeft);
    expectText(rcTyped, "", game.fontGothic25, colourBlue, DrawLeft);
    expectText(rcScore, "0点", game.fontMincho20, colourBlack, DrawLeft);
    expectText(rcCombo, "0Combo", game.fontMincho20, colourBlack, DrawLeft);
    expectText(rcReaction, "反応時間[0ミリ秒]", game.fontMincho20, colourBlack, DrawLeft);
    expectText(rcTimeLeft, "残り　120秒", game.fontGothicBold20, colourBlack, DrawLeft);
    // No simulated time passes between the paint and this line, so the two agree exactly.
    EXPECT_EQ(game.shownAtMs, simNow());
    // Both texts are left-aligned in one font, so an equal left edge puts the typed letters in the
    // same columns as the prompt's.
    EXPECT_EQ(rcRomaji.left, rcTyped.left);
    EXPECT_GT(rcRomaji.left, 0);
}

TEST_F(PainterTest, TheReactionTextTurnsRedAfterAMiss) {
    bootToTitle();
    enterPlaying();
    simChar(' ');
    expectText(rcReaction, "MISS!", game.fontMincho20, colourRed, DrawLeft);
}

TEST_F(PainterTest, OnlyTheMarkedRectanglesAreRestoredFromThePicture) {
    std::vector<uint32_t> picture(640 * 480);
    // Multiplying by a large odd number gives neighbouring pixels different colours, so a copy
    // shifted by a pixel would show; the mask keeps 24 bits.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    simSetPicture("GAME", picture);
    bootToTitle();
    enterPlaying();
    simMinimise();
    simRestore(); // the whole area erased black, then the picture copied back
    // Pixels are stored row by row from the top: (317, 100) is element 100 * 640 + 317 = 64317.
    for (int y : {0, 100, 333, 433})
        for (int x : {0, 317, 633})
            ASSERT_EQ(simPixel(x, y), picture[size_t(y * 640 + x)]);

    // A miss marks two rectangles; everything between them stays as it was.
    simClearTexts();
    simChar(' ');
    std::vector<SimText> drawn = textsIn(rcReaction);
    ASSERT_EQ(drawn.size(), 1u);
    // Two clip rectangles: the marks stay separate instead of growing into one box around both.
    EXPECT_EQ(drawn[0].clip.size(), 2u);
    EXPECT_EQ(simTexts().size(), 7u); // every text is drawn, clipped to the region
}

TEST_F(PainterTest, RecordsScreenShowsBeatenRecordsInRedOnce) {
    bootToTitle();
    // The state is planted, not played. Only the combo flag is set, so the best combo turns red
    // while the equal high score stays gold.
    game.score = 500;
    game.gameMaxCombo = 40;
    game.hiScore = 500;
    game.bestCombo = 40;
    game.newBestCombo = 1;
    simRightClick();
    finishWipe();
    expectText(rcGameScore, "現在の得点…500点", game.fontGothic40, colourGold, DrawCenter);
    expectText(rcGameMaxCombo, "最大コンボ…40Combo", game.fontGothic40, colourGold, DrawCenter);
    expectText(rcHiScore, "ハイスコア…500点", game.fontGothic30, colourGold, DrawCenter);
    expectText(rcBestCombo, "ベストコンボ…40Combo", game.fontGothic30, colourRed, DrawCenter);
    expectText(rcCongrat, "Congraturation!!", game.fontGothic30, colourRed, DrawCenter);
    EXPECT_EQ(game.newHiScore, 0);
    EXPECT_EQ(game.newBestCombo, 0);

    // The first paint cleared both flags, so the second draws the record in gold and no
    // congratulation.
    simClearTexts();
    simUncover();
    expectText(rcBestCombo, "ベストコンボ…40Combo", game.fontGothic30, colourGold, DrawCenter);
    EXPECT_TRUE(textsIn(rcCongrat).empty());
}

TEST_F(PainterTest, TheStartingStatePaintsNothingAndTheCountdownFollowsAtOnce) {
    bootToTitle();
    simChar(13);
    // Forty frames leave the wipe one short of its end, so the next tick can be watched alone.
    for (int i = 0; i < 40; ++i)
        simAdvance(50);
    ASSERT_EQ(game.transitionActive, 1);
    simClearTexts();
    uint32_t paints = uint32_t(simPaints());
    simAdvance(50); // the last frame, the starting paint, then the countdown
    EXPECT_EQ(game.screen, ScreenCountdown);
    EXPECT_EQ(simPaints(), int(paints) + 3);
    // Three paints but one text: neither the last frame nor the starting state draws any.
    ASSERT_EQ(simTexts().size(), 1u);
    expectText(rcCountdown, "3", game.fontGothic40, colourOrange, DrawCenter);
    EXPECT_TRUE(simTimerRunning(TIMER_CLOCK));
    EXPECT_EQ(simTimerPeriod(TIMER_CLOCK), 1000u);
}

TEST_F(PainterTest, TimeOverDrawsOnlyTheBareTimeAreaAndTimeOver) {
    bootToTitle();
    enterPlaying();
    simAdvance(119 * 1000);
    // Cleared after 119 ticks, so the log holds only what the final tick paints.
    simClearTexts();
    simAdvance(1000);
    ASSERT_EQ(game.screen, ScreenTimeOver);
    ASSERT_EQ(simTexts().size(), 1u);
    expectText(rcTimeOver, "TimeOver", game.fontGothic40, colourRed, DrawCenter);
    // The text did change to 0 seconds, but the single text in the log is TimeOver, so this one
    // was not drawn.
    EXPECT_STREQ(game.timeLeftText, "残り　0秒");
    EXPECT_EQ(simTexts()[0].clip.size(), 2u); // rcTimeLeft and rcTimeOver, not their box
}

} // namespace
