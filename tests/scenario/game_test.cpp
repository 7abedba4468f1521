// Whole games on the simulated clock: the countdown, 120 seconds of play, time
// over, the records update, and the orderings the rules depend on.
#include <support/fixture.h>

#include <game/phrases.h>
#include <layout/layout.h>

#include <cstring>

namespace {

using GameTest = SimTest;

std::string lastTextIn(const Rect& rc) {
    std::vector<SimText> drawn = textsIn(rc);
    return drawn.empty() ? std::string("<none>") : drawn.back().text;
}

TEST_F(GameTest, AWholeGameTypesRealPhrasesToTheEnd) {
    bootToTitle();
    game.hiScore = 100;
    game.bestCombo = 10;
    simClearTexts();
    enterCountdown();
    EXPECT_EQ(lastTextIn(rcCountdown), "3");
    simAdvance(1000);
    EXPECT_EQ(lastTextIn(rcCountdown), "2");
    simAdvance(1000);
    EXPECT_EQ(lastTextIn(rcCountdown), "1");
    simAdvance(1000);
    EXPECT_EQ(lastTextIn(rcCountdown), "Start!!");
    EXPECT_EQ(textsIn(rcCountdown).back().colour, colourRed);
    EXPECT_EQ(game.screen, ScreenCountdown);
    ASSERT_STRNE(game.romajiText, ""); // the first phrase is loaded a tick early
    simAdvance(1000);
    ASSERT_EQ(game.screen, ScreenPlaying);
    EXPECT_EQ(game.countdown, 3);

    // Type steadily, ten keys a second, with a slip every fifty keys.
    int phrasesDone = 0, keys = 0;
    for (int second = 0; second < 120; ++second) {
        ASSERT_EQ(game.secondsLeft, 120 - second);
        for (int i = 0; i < 10; ++i) {
            int32_t cursorBefore = game.cursor;
            // Keys 50, 100, 150 and so on are the slips, so each unbroken run is 49 keys long, the
            // combo expected at the end. Key 1200, the last, is a slip too, so no run is left
            // open.
            if (++keys % 50 == 0)
                simChar('#');
            else
                typeNextCorrect();
            // A phrase counts as done when a key takes the cursor from a nonzero place back to 0.
            phrasesDone += game.cursor == 0 && cursorBefore != 0;
            // Nine waits of 100 ms and one of 99 make 999 ms; the single millisecond after the
            // loop brings the clock tick. The ten keys of a second are thus judged before
            // secondsLeft drops.
            simAdvance(100 - (i == 9 ? 1 : 0));
        }
        simAdvance(1);
    }
    EXPECT_EQ(game.screen, ScreenTimeOver);
    EXPECT_EQ(game.secondsLeft, 0);
    EXPECT_GT(phrasesDone, 10);
    EXPECT_EQ(game.gameMaxCombo, 49);
    EXPECT_GT(game.score, 100);
    EXPECT_EQ(game.hiScore, game.score);
    EXPECT_EQ(game.bestCombo, 49);
    EXPECT_EQ(game.newHiScore, 1);
    EXPECT_EQ(game.newBestCombo, 1);
    EXPECT_EQ(game.clockTimer, 0u);
    EXPECT_FALSE(simTimerRunning(TIMER_CLOCK));
}

TEST_F(GameTest, RecordsNeedStrictlyMoreAndTheRunningComboCounts) {
    bootToTitle();
    enterPlaying();
    for (int i = 0; i < 20; ++i)
        typeNextCorrect();
    simChar(' ');
    for (int i = 0; i < 30; ++i)
        typeNextCorrect();
    game.hiScore = game.score; // equal is no record
    // 25 lies between the run of 20 ended by the space and the run of 30 still open at time over:
    // the record can fall only if the running combo is counted.
    game.bestCombo = 25;
    int32_t score = game.score;
    simAdvance(120 * 1000);
    ASSERT_EQ(game.screen, ScreenTimeOver);
    EXPECT_EQ(game.hiScore, score);
    EXPECT_EQ(game.newHiScore, 0);
    EXPECT_EQ(game.gameMaxCombo, 30);
    EXPECT_EQ(game.bestCombo, 30);
    EXPECT_EQ(game.newBestCombo, 1);
}

TEST_F(GameTest, RecordFlagsStayUntilTheRecordsScreenShowsThem) {
    bootToTitle();
    enterPlaying();
    for (int i = 0; i < 5; ++i)
        typeNextCorrect();
    simAdvance(120 * 1000);
    ASSERT_EQ(game.newBestCombo, 1);
    simCommand(IDM_START); // skip the records screen
    finishWipe();
    // Four ticks: the count goes from 3 to 2, 1 and 0, and the fourth opens the play screen.
    for (int i = 0; i < 4; ++i)
        simAdvance(1000);
    simAdvance(120 * 1000); // a game that beats nothing
    // Still 1 from the first game's run of 5; a later game without a record does not clear it.
    EXPECT_EQ(game.newBestCombo, 1);
    simClearTexts();
    simChar(13);
    finishWipe();
    EXPECT_EQ(lastTextIn(rcCongrat), "Congraturation!!");
    EXPECT_EQ(game.newBestCombo, 0);
}

TEST_F(GameTest, ReactionTimeCountsFromTheLastPaintOfThePlayScreen) {
    SimConfig config;
    config.startMs = 0u - 7600u; // the millisecond counter wraps early in the first game
    resetWorld(config);
    bootToTitle();
    enterPlaying();
    // This has to fall in the last 700 ms before the counter wraps, so the way from set-up to the
    // play screen must take at least 6900 and less than 7600 ms. If that time changes, startMs
    // must change with it.
    uint32_t shown = game.shownAtMs;
    simAdvance(700);
    ASSERT_LT(simNow(), shown); // wrapped between the paint and the key
    typeNextCorrect();
    EXPECT_STREQ(game.reactionText, "反応時間[700ミリ秒]");
    simAdvance(250); // the key's own repaint restarted the measure
    typeNextCorrect();
    EXPECT_STREQ(game.reactionText, "反応時間[250ミリ秒]");
    // The play screen has been up for 950 ms, so the tick at 1000 ms falls inside this wait and
    // leaves 50 ms to measure.
    simAdvance(100); // so does the clock's repaint of the time left, 50 ms ago
    typeNextCorrect();
    EXPECT_STREQ(game.reactionText, "反応時間[50ミリ秒]");
}

TEST_F(GameTest, AMinimisedCountdownPassesZeroUnseenAndNeverStarts) {
    bootToTitle();
    enterCountdown();
    simMinimise();
    simAdvance(5000);
    // Five ticks take 3 to -2. The game starts from the paint made while the count is 0, and a
    // minimised window is not painted, so that moment passes.
    EXPECT_EQ(game.countdown, -2);
    simRestore();
    EXPECT_EQ(game.screen, ScreenCountdown);
    simAdvance(3000);
    EXPECT_EQ(game.screen, ScreenCountdown);
    EXPECT_EQ(game.countdown, -5);
    simCommand(IDM_START);
    finishWipe();
    EXPECT_EQ(game.countdown, 3);
}

TEST_F(GameTest, RepaintingTheCountdownAtZeroStartsTheGameAgain) {
    bootToTitle();
    enterCountdown();
    simAdvance(3000);
    ASSERT_EQ(game.countdown, 0);
    game.score = 55;
    game.secondsLeft = 3;
    seedRandom(7);
    simClearTexts();
    simUncover();
    EXPECT_EQ(lastTextIn(rcCountdown), "Start!!");
    // The same seed again: the test's own draw then repeats the number with which the repaint
    // chose its phrase.
    seedRandom(7);
    EXPECT_EQ(game.phraseIndex, nextRandom() % PHRASE_COUNT);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.secondsLeft, 120);
    simAdvance(1000);
    EXPECT_EQ(game.screen, ScreenPlaying);
}

TEST_F(GameTest, RepaintingTimeOverLaterChangesNothing) {
    bootToTitle();
    enterPlaying();
    typeNextCorrect();
    typeNextCorrect();
    simAdvance(120 * 1000);
    ASSERT_EQ(game.bestCombo, 2);
    game.newBestCombo = 0;
    size_t calls = simCalls().size();
    simClearTexts();
    simUncover();
    EXPECT_EQ(lastTextIn(rcTimeOver), "TimeOver");
    EXPECT_EQ(simTexts().size(), 1u);
    EXPECT_EQ(game.bestCombo, 2);
    EXPECT_EQ(game.newBestCombo, 0);
    EXPECT_EQ(simCalls().size(), calls); // no timer stopped, nothing saved
}

TEST_F(GameTest, AnAbandonedGameKeepsItsClockWhichTheNextStartRestarts) {
    bootToTitle();
    enterPlaying();
    simAdvance(500);
    simCommand(IDM_TITLE);
    finishWipe();
    int32_t seconds = game.secondsLeft;
    simAdvance(5000);
    EXPECT_TRUE(simTimerRunning(TIMER_CLOCK));
    EXPECT_EQ(game.secondsLeft, seconds); // ticks change nothing off the play screen
    EXPECT_EQ(game.screen, ScreenTitle);
    simChar(13);
    finishWipe();
    // Enter does not set the count; it is 3 because the abandoned game had put it back on entering
    // play.
    EXPECT_EQ(game.countdown, 3);
    uint32_t startedAt = simNow();
    simAdvance(999);
    EXPECT_EQ(game.countdown, 3); // a fresh period from the restart
    simAdvance(1);
    EXPECT_EQ(game.countdown, 2);
    EXPECT_EQ(simNow() - startedAt, 1000u);
}

TEST_F(GameTest, InputBetweenTheLastTickAndItsPaintSkipsTheRecordsUpdate) {
    bootToTitle();
    enterPlaying();
    for (int i = 0; i < 5; ++i)
        typeNextCorrect();
    simAdvance(119 * 1000);
    // The Enter arrives while the time-over paint is still pending.
    simAfterTick(TIMER_CLOCK, [] { simPostChar(13); });
    // The Enter is handled before the pending paint, but already on the time-over screen, where it
    // leads to the records. The paint that would fold in the combo and stop the clock is missed,
    // hence a best of 0 after five right keys.
    simAdvance(1000);
    EXPECT_EQ(game.screen, ScreenRecords);
    EXPECT_EQ(game.transitionActive, 1);
    EXPECT_EQ(game.bestCombo, 0);
    EXPECT_EQ(game.newBestCombo, 0);
    EXPECT_TRUE(simTimerRunning(TIMER_CLOCK));
}

} // namespace
