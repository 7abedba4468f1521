// The typing judge on its own: normalisation, the scoring arithmetic, the prompt
// placement and the bookkeeping of one key.
#include <support/fixture.h>

#include <game/clock.h>
#include <game/judge.h>
#include <game/phrases.h>
#include <layout/layout.h>

#include <cstring>

namespace {

// Starts a game and puts it in play by hand, so a test can judge keys at once without running the
// virtual clock. The two fields are set after startGame so that they hold whatever it left in
// them.
class JudgeTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_TRUE(bootGame());
        startGame();
        game.screen = ScreenPlaying;
        game.transitionActive = 0;
    }
    // Loads a table entry as if just drawn. The texts are copied first because promptLeft measures
    // game.romajiText; game.phraseIndex is left as it was.
    void usePhrase(int index) {
        std::strcpy(game.romajiText, phraseTable[index].romaji);
        std::strcpy(game.displayText, phraseTable[index].displayText);
        game.cursor = 0;
        game.typedText[0] = '\0';
        rcRomaji.left = rcTyped.left = promptLeft();
    }
    // judgeKey is given no key: it judges the character normaliseKey left in game.keyChar, so the
    // order matters.
    void press(char key) {
        normaliseKey(uint8_t(key));
        judgeKey(simWindow());
    }
    // The points the next correct key scores.
    int32_t scoreNext() {
        int32_t before = game.score;
        press(keyFor(game.romajiText[game.cursor]));
        return game.score - before;
    }
};

TEST_F(JudgeTest, NormalisationKeepsSixteenCharactersAndMovesTheRestDownBy32) {
    const char* kept = "!%,-.0123456789?";
    for (int c = 0; c < 256; ++c) {
        normaliseKey(uintptr_t(c) | 0x1200); // only the low 8 bits count
        // strchr also finds the terminator, so code 0 needs its own test; it wraps to 224. 'a'
        // (97) becomes 'A' (65), while 'A' becomes '!' (33).
        int expected = std::strchr(kept, c) && c != 0 ? c : (c - 32) & 0xFF;
        ASSERT_EQ(uint8_t(game.keyChar[0]), expected) << "code " << c;
        ASSERT_EQ(game.keyChar[1], '\0');
    }
}

TEST_F(JudgeTest, WhatEachKindOfKeyMatches) {
    struct Case {
        char romaji, typed;
        bool correct;
    } cases[] = {
        {'A', 'a', true},   {'A', 'A', false}, {'!', 'A', true}, {'.', 'N', true},
        {'0', 'P', true},   {'9', 'Y', true},  {'?', '_', true}, {'?', '?', true},
        {'-', 'M', true},   {',', 'L', true},  {'%', 'E', true}, {'N', ' ', false},
        {'N', '\r', false}, {'N', 27, false},  {'Z', 'z', true}, {'5', '5', true},
    };
    for (const Case& c : cases) {
        game.romajiText[0] = c.romaji;
        // A second character keeps a correct key from finishing the phrase, which would load
        // another one over the test's text.
        game.romajiText[1] = 'X';
        game.romajiText[2] = '\0';
        game.cursor = 0;
        press(c.typed);
        EXPECT_EQ(game.lastKeyCorrect, c.correct ? 1 : 0) << c.romaji << " typed " << c.typed;
    }
}

// Points of the n-th correct key since the multiplier was last set.
int32_t expectedAfterStart(int n) {
    // A key scores ten times the multiplier, cut to a whole number, and the multiplier then grows
    // by 0.1. The steps come from rounding in the repeated sum: eight additions give
    // 0.7999999999999999, so key 9 scores 7, not 8.
    if (n <= 8) return n - 1;
    if (n == 9) return 7;
    if (n == 10 || n == 11) return 9;
    if (n == 12) return 10;
    if (n <= 47) return n - 1;
    if (n <= 189) return n - 2;
    if (n <= 754) return n - 1;
    return n - 2;
}

// The same sum begun at 1.0, where rounding falls elsewhere: key 1 scores 10, keys 39 and 40 both
// score 48, and key 178 goes from 185 straight to 187.
int32_t expectedAfterMiss(int n) {
    if (n <= 39) return n + 9;
    if (n <= 177) return n + 8;
    if (n <= 744) return n + 9;
    return n + 8;
}

TEST_F(JudgeTest, PointsFollowTheAccumulatedMultiplierFromAStart) {
    for (int n = 1; n <= 3000; ++n)
        ASSERT_EQ(scoreNext(), expectedAfterStart(n)) << "key " << n;
}

// A space normalises to 0, which matches no romaji character, so it serves as a certain miss. The
// 3000 keys run across many phrases, so the multiplier must survive each change of phrase.
TEST_F(JudgeTest, PointsFollowTheAccumulatedMultiplierAfterAMiss) {
    press(' ');
    for (int n = 1; n <= 3000; ++n)
        ASSERT_EQ(scoreNext(), expectedAfterMiss(n)) << "key " << n;
}

// Keys 1 to 8 give 0 to 7, together 28; keys 9 to 12 give 7, 9, 9 and 10, together 35.
TEST_F(JudgeTest, TwelveKeysFromTheStartMakeSixtyThree) {
    for (int i = 0; i < 12; ++i)
        scoreNext();
    EXPECT_EQ(game.score, 63);
    EXPECT_EQ(game.combo, 12);
    EXPECT_EQ(game.gameMaxCombo, 0); // a running combo is folded in only by a miss or time over
}

TEST_F(JudgeTest, AMissBetweenHitsResetsComboAndMultiplierButKeepsTheScore) {
    usePhrase(21);
    ASSERT_STREQ(game.romajiText, "NANNDEYANENN");
    EXPECT_EQ(promptLeft(), 237);
    press('n');
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.combo, 1);
    EXPECT_STREQ(game.typedText, "N");
    press('a');
    EXPECT_EQ(game.score, 1);
    EXPECT_DOUBLE_EQ(game.multiplier, 0.2);
    EXPECT_STREQ(game.typedText, "NA");
    press('N'); // Shift+n gives '.': a miss
    EXPECT_EQ(simBeeps(), 1);
    EXPECT_STREQ(game.reactionText, "MISS!");
    EXPECT_EQ(game.gameMaxCombo, 2);
    EXPECT_EQ(game.combo, 0);
    EXPECT_EQ(game.multiplier, 1.0);
    EXPECT_STREQ(game.comboText, "0Combo");
    EXPECT_EQ(game.score, 1);
    // The miss leaves the cursor on the same character, so the next 'n' is judged against it and
    // scores 10 from the reset multiplier.
    EXPECT_EQ(game.cursor, 2);
    EXPECT_STREQ(game.typedText, "NA");
    press('n');
    EXPECT_EQ(game.score, 11);
    press('n');
    EXPECT_EQ(game.score, 22); // 10 x 1.1 is 11.000000000000002
    EXPECT_STREQ(game.scoreText, "22点");
    EXPECT_STREQ(game.comboText, "2Combo");
    EXPECT_STREQ(game.typedText, "NANN");
    EXPECT_EQ(game.cursor, 4);
}

TEST_F(JudgeTest, TheLineBreakIsSteppedOverWithTheCharacterBeforeIt) {
    usePhrase(128);
    EXPECT_EQ(promptLeft(), 155);
    for (int i = 0; i < 22; ++i)
        scoreNext();
    ASSERT_EQ(game.cursor, 22);
    // The 'E' at index 22 is followed by the break at 23. One key passes both and copies both to
    // typedText, so the player has no key to press for the break.
    press('e');
    EXPECT_EQ(game.cursor, 24);
    EXPECT_EQ(game.romajiText[game.cursor], 'T');
    EXPECT_STREQ(game.typedText, "YOUHOU,YOURYOUWOMAMOTTE\n");
}

// The expected values fit 327 less 7.5 pixels a character: 12 characters give 237 and 23 give 155.
// The last two cases differ only after the break and must agree.
TEST_F(JudgeTest, PromptPlacementCountsTheFirstLineOnly) {
    struct Case {
        const char* romaji;
        int32_t left;
    } cases[] = {
        {"NANNDEYANENN", 237},
        {"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABC", 5},
        {"YOUHOU,YOURYOUWOMAMOTTE\nTADASIKUOTUKAIKUDASAI.", 155},
        {"YOUHOU,YOURYOUWOMAMOTTE\nX", 155},
    };
    for (const Case& c : cases) {
        std::strcpy(game.romajiText, c.romaji);
        EXPECT_EQ(promptLeft(), c.left) << c.romaji;
    }
}

TEST_F(JudgeTest, AFinishedPhraseIsReplacedAndTheWholeWindowMarked) {
    // Find a generator state whose next draw repeats the current phrase.
    uint32_t seed = 0;
    int index = 0;
    // pickPhrase takes the first draw after reseeding and the finished phrase takes the second, so
    // both land on this index. An equal index then shows that a repeat is accepted, and the
    // cleared cursor and text show that the phrase was reloaded.
    for (;; ++seed) {
        seedRandom(seed);
        index = nextRandom() % PHRASE_COUNT;
        if (nextRandom() % PHRASE_COUNT == index) break;
    }
    seedRandom(seed);
    pickPhrase();
    game.cursor = 0;
    game.typedText[0] = '\0';
    // The break is not a key, so it is taken off the count.
    size_t keys = std::strlen(game.romajiText) - (std::strchr(game.romajiText, '\n') ? 1 : 0);
    // Handles what is already waiting, so the region read below comes from the keys. Pumping again
    // before reading it could paint it away.
    simPump();
    int32_t score = game.score;
    for (size_t i = 0; i < keys; ++i)
        scoreNext();
    EXPECT_EQ(game.phraseIndex, index); // the same entry again
    EXPECT_EQ(game.cursor, 0);
    EXPECT_STREQ(game.typedText, "");
    EXPECT_EQ(rcRomaji.left, promptLeft());
    EXPECT_EQ(rcTyped.left, promptLeft());
    EXPECT_GT(game.score, score);
    std::vector<Rect> region = simPendingRegion();
    ASSERT_FALSE(region.empty());
    bool whole = false;
    // Smaller rectangles may be pending as well; one covering the full 634 by 434 client area is
    // enough.
    for (const Rect& rc : region)
        whole |= rc.left == 0 && rc.top == 0 && rc.right == 634 && rc.bottom == 434;
    EXPECT_TRUE(whole);
}

// With no combo running, the miss has nothing to fold into the maximum, yet it still lifts the
// next key from 0 points to 10.
TEST_F(JudgeTest, AMissOnTheFirstKeyMakesTheNextWorthTen) {
    press(' ');
    EXPECT_EQ(game.gameMaxCombo, 0);
    EXPECT_STREQ(game.comboText, "0Combo");
    EXPECT_EQ(scoreNext(), 10);
}

} // namespace
