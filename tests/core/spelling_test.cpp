// Free romaji spellings: the reading of every phrase into kana units, which spellings
// each kind of unit accepts and which near misses it refuses, and whole phrases typed
// through the judge in three styles.
#include <support/fixture.h>
#include <support/hepburn.h>

#include <game/clock.h>
#include <game/judge.h>
#include <game/phrases.h>
#include <game/spelling.h>
#include <layout/layout.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

std::string joined(const uint8_t* rows, const uint8_t* breaks, int count) {
    std::string text;
    for (int u = 0; u < count; ++u) {
        // Small っ is written as the next unit's first letter.
        text += isSmallTsu(rows[u]) ? std::string(1, spellingAt(rows[u + 1], 0)[0])
                                    : std::string(spellingAt(rows[u], 0));
        if (breaks[u]) text += '\n';
    }
    return text;
}

TEST(SpellingTable, EveryPhraseReadsIntoUnitsThatJoinBackByteForByte) {
    for (int i = 0; i < PHRASE_COUNT; ++i) {
        uint8_t rows[unitCapacity], breaks[unitCapacity], ends[unitCapacity];
        int count = readUnits(phraseTable[i].romaji, rows, breaks, ends);
        ASSERT_GT(count, 0) << "entry " << i << " leaves a part no unit spells";
        EXPECT_EQ(joined(rows, breaks, count), phraseTable[i].romaji) << "entry " << i;
    }
}

TEST(SpellingTable, AWholeSpellingNeverStartsAnotherOfTheSameUnit) {
    // What lets the judge leave a unit as soon as its keys are a whole spelling.
    for (int row = 0; row < spellingRowCount(); ++row)
        for (int a = 0; a < spellingCount(row); ++a)
            for (int b = 0; b < spellingCount(row); ++b) {
                const char* sa = spellingAt(row, a);
                const char* sb = spellingAt(row, b);
                if (a == b) continue;
                EXPECT_NE(std::strncmp(sa, sb, std::strlen(sa)), 0) << sa << " starts " << sb;
            }
}

TEST(SpellingTable, RomajiThatNoUnitSpellsIsRefused) {
    uint8_t rows[unitCapacity], breaks[unitCapacity], ends[unitCapacity];
    for (const char* romaji : {"KAN", "SHI", "Q", "NNX", "\nA"})
        EXPECT_EQ(readUnits(romaji, rows, breaks, ends), -1) << romaji;
}

class SpellingTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_TRUE(bootGame());
        game.anySpelling = 1;
        startGame();
        game.screen = ScreenPlaying;
        game.transitionActive = 0;
    }
    void usePhrase(const char* romaji) {
        std::strcpy(game.romajiText, romaji);
        beginSpelling();
        rcRomaji.left = rcTyped.left = promptLeft();
    }
    void press(char key) {
        normaliseKey(uint8_t(key >= 'A' && key <= 'Z' ? key + 32 : key));
        judgeKey(simWindow());
    }
};

struct Typing {
    const char* romaji; // the table's spelling of a made-up phrase
    const char* keys;   // what the player types (capitals stand for their letter keys)
    int missAt;         // the first key that is a miss, -1 when none is
};

// Each accepted spelling, and beside it the near miss that must not pass.
const Typing typings[] = {
    // し ち つ ふ じ: the table's and Hepburn; SH then A is no し.
    {"SIKA", "SIKA", -1},
    {"SIKA", "SHIKA", -1},
    {"SIKA", "CIKA", -1},
    {"SIKA", "SHA", 2},
    {"TIKA", "CHIKA", -1},
    {"TIKA", "CIKA", 1},
    {"TUKI", "TSUKI", -1},
    {"TUKI", "TSI", 2},
    {"HUNE", "FUNE", -1},
    {"HUNE", "FE", 1},
    {"JIKA", "ZIKA", -1},
    {"DIKA", "JIKA", 0},
    {"DUKA", "ZUKA", 0},
    // か く こ with C, く with Q; せ as CE; き has no C.
    {"KAKUKO", "CACUCO", -1},
    {"KAKUKO", "KAQUKO", -1},
    {"KI", "CI", 0},
    {"SE", "CE", -1},
    // ん: NN, XN, and a single N before a consonant, a mark or a digit.
    {"KANNTA", "KANTA", -1},
    {"KANNTA", "KAXNTA", -1},
    {"KANN!", "KAN!", -1},
    {"KANN1", "KAN1", -1},
    {"KANN-", "KAN-", -1},
    {"KANNSI", "KANSHI", -1},
    // ... but not before a vowel, Y or N: N then A is no ん.
    {"KANNI", "KANI", 3},
    {"KANNA", "KANA", 3},
    {"KANNYA", "KANYA", 3},
    {"KANNNA", "KANNA", 4},
    {"KANNNA", "KANNNA", -1},
    // Contracted sounds: both forms and the split one.
    {"SYA", "SHA", -1},
    {"SYA", "SILYA", -1},
    {"SYA", "SIXYA", -1},
    {"SYA", "SHILYA", -1},
    {"SYA", "CIXYA", -1},
    {"SYA", "SHYA", 2},
    {"TYA", "CHA", -1},
    {"TYA", "CYA", -1},
    {"TYA", "CHILYA", -1},
    {"JA", "ZYA", -1},
    {"JA", "JYA", -1},
    {"JA", "JILYA", -1},
    {"JA", "ZIXYA", -1},
    {"KYA", "KILYA", -1},
    {"KYA", "KIXYA", -1},
    {"KYA", "CYA", 0},
    {"RYO", "RIXYO", -1},
    {"SYE", "SHE", -1},
    {"SYE", "SILE", -1},
    // Small っ: the consonant doubled, also before CH, or LTU XTU LTSU XTSU.
    {"ITTE", "ILTUTE", -1},
    {"ITTE", "IXTUTE", -1},
    {"ITTE", "ILTSUTE", -1},
    {"ITTE", "IXTSUTE", -1},
    {"ITTI", "ICCHI", -1},
    {"ITTI", "ITCHI", -1},
    {"ITTI", "ITTCHI", 3},
    {"ITTI", "ICTI", 2},
    {"ISSYO", "ISSHO", -1},
    {"ISSYO", "ICCO", 3},
    {"KITTO", "KIKTO", 2},
    // Small vowels with L or X; ティ ディ フィ ウィ and their split forms.
    {"DALA", "DAXA", -1},
    {"THI", "TELI", -1},
    {"THI", "TEXI", -1},
    {"THI", "TEI", 2},
    {"DHI", "DELI", -1},
    {"FI", "HULI", -1},
    {"FI", "FUXI", -1},
    {"WI", "ULI", -1},
    {"WI", "WHI", -1},
    // を stays WO; marks and digits are keys of their own.
    {"WO", "O", 0},
    {"SA-BA-", "SA-BA-", -1},
    {"95%", "95%", -1},
    // Two lines: ん and っ in front of the break.
    {"KANN\nTA", "KANTA", -1},
    {"IT\nTE", "ITTE", -1},
    {"IT\nTE", "IXTUTE", -1},
    {"KANN\nA", "KANA", 3},
};

TEST_F(SpellingTest, EachUnitTakesItsSpellingsAndRefusesTheNearMisses) {
    for (const Typing& t : typings) {
        usePhrase(t.romaji);
        int miss = -1;
        for (int i = 0; t.keys[i] && miss < 0; ++i) {
            bool last = t.keys[i + 1] == '\0';
            press(t.keys[i]);
            if (!game.lastKeyCorrect) miss = i;
            // The phrase ends exactly with the last key: then the next one is loaded.
            if (miss >= 0) break;
            if (!last) {
                ASSERT_FALSE(spellingFinished()) << t.keys;
            } else {
                EXPECT_EQ(game.echoLength, 0) << t.romaji << " as " << t.keys;
            }
        }
        EXPECT_EQ(miss, t.missAt) << t.romaji << " typed " << t.keys;
    }
}

TEST_F(SpellingTest, ASingleNAtTheEndIsNotYetTheEnd) {
    usePhrase("KANN");
    for (char key : std::string("KAN"))
        press(key);
    EXPECT_EQ(game.lastKeyCorrect, 1);
    EXPECT_FALSE(spellingFinished());
    EXPECT_STREQ(game.promptText, "KANN");
    press('A');
    EXPECT_EQ(game.lastKeyCorrect, 0);
    press('N');
    EXPECT_EQ(game.echoLength, 0); // finished: the next phrase is loaded
}

TEST_F(SpellingTest, ThePromptShowsTheSpellingBeingTyped) {
    usePhrase("SIKANNTA\nTTI");
    EXPECT_STREQ(game.promptText, "SIKANNTA\nTTI");
    struct Step {
        char key;
        const char* prompt;
        const char* echo;
    } steps[] = {
        {'S', "SIKANNTA\nTTI", "S"},
        {'H', "SHIKANNTA\nTTI", "SH"},
        {'I', "SHIKANNTA\nTTI", "SHI"},
        {'K', "SHIKANNTA\nTTI", "SHIK"},
        {'A', "SHIKANNTA\nTTI", "SHIKA"},
        {'N', "SHIKANNTA\nTTI", "SHIKAN"},
        {'T', "SHIKANTA\nTTI", "SHIKANT"},
        {'A', "SHIKANTA\nTTI", "SHIKANTA\n"},
        {'C', "SHIKANTA\nCCHI", "SHIKANTA\nC"},
        {'C', "SHIKANTA\nCCHI", "SHIKANTA\nCC"},
    };
    for (const Step& s : steps) {
        press(s.key);
        ASSERT_EQ(game.lastKeyCorrect, 1) << s.key;
        EXPECT_STREQ(game.promptText, s.prompt) << "after " << s.echo;
        EXPECT_STREQ(game.echoText, s.echo);
    }
}

TEST_F(SpellingTest, PointsAndComboCountPerKeyAsWithTheTablesSpelling) {
    usePhrase("SIKASIKASIKA");
    for (char key : std::string("SHIKASHIKASHI"))
        press(key);
    EXPECT_EQ(game.combo, 13);
    EXPECT_EQ(game.score, 0 + 1 + 2 + 3 + 4 + 5 + 6 + 7 + 7 + 9 + 9 + 10 + 12);
    press('X');
    EXPECT_STREQ(game.reactionText, "MISS!");
    EXPECT_EQ(game.gameMaxCombo, 13);
    EXPECT_EQ(simBeeps(), 1);
}

TEST_F(SpellingTest, AGrownLineMovesThePromptLeftNeverPastFive) {
    usePhrase("SISISISISISISISISISISISISISISISISISISISISI"); // 42 characters: left 12
    ASSERT_EQ(rcRomaji.left, 12);
    for (int i = 0; i < 3; ++i) {
        press('S');
        press('H');
        press('I');
    }
    EXPECT_EQ(rcRomaji.left, 5); // 45 characters
    EXPECT_EQ(rcTyped.left, 5);
    usePhrase("SIKA"); // 4 characters: left 297
    press('S');
    press('H');
    EXPECT_EQ(rcRomaji.left, 297 - 7);
    press('I');
    press('K');
    EXPECT_EQ(rcRomaji.left, 297 - 7); // never back to the right within the phrase
}

std::string tableStyle(const uint8_t* rows, int, int u, const std::string& next) {
    return isSmallTsu(rows[u]) ? next.substr(0, 1) : spellingAt(rows[u], 0);
}

// The most roundabout: the last spelling with an X (split contracted sounds, XTSU,
// X small vowels, XN), the table's where none has one.
std::string roundabout(const uint8_t* rows, int, int u, const std::string&) {
    for (int i = spellingCount(rows[u]) - 1; i >= 0; --i)
        if (std::strchr(spellingAt(rows[u], i), 'X')) return spellingAt(rows[u], i);
    return spellingAt(rows[u], 0);
}

TEST_F(SpellingTest, EveryPhraseTypedInThreeStylesWithoutAMiss) {
    struct Style {
        const char* name;
        std::string (*choose)(const uint8_t*, int, int, const std::string&);
    } styles[] = {{"table", tableStyle}, {"Hepburn", hepburnUnit}, {"roundabout", roundabout}};
    for (const Style& style : styles)
        for (int i = 0; i < PHRASE_COUNT; ++i) {
            usePhrase(phraseTable[i].romaji);
            std::string keys = keysFor(phraseTable[i].romaji, style.choose);
            if (style.choose == tableStyle) {
                std::string plain = phraseTable[i].romaji;
                std::erase(plain, '\n');
                ASSERT_EQ(keys, plain);
            }
            std::string typed;
            for (size_t k = 0; k < keys.size(); ++k) {
                press(keys[k]);
                ASSERT_EQ(game.lastKeyCorrect, 1)
                    << style.name << " entry " << i << " key " << k << " of " << keys;
                if (k + 1 == keys.size()) break;
                typed += keys[k];
                std::string echo = game.echoText, prompt = game.promptText;
                std::erase(echo, '\n');
                ASSERT_EQ(echo, typed);
                // The prompt starts with the echo and keeps the line break's place.
                ASSERT_EQ(prompt.compare(0, std::strlen(game.echoText), game.echoText), 0);
                ASSERT_EQ(std::count(prompt.begin(), prompt.end(), '\n'),
                          std::count(phraseTable[i].romaji,
                                     phraseTable[i].romaji + std::strlen(phraseTable[i].romaji),
                                     '\n'));
                ASSERT_GE(rcRomaji.left, 5);
            }
            EXPECT_EQ(game.echoLength, 0) << style.name << " entry " << i << " did not end";
        }
}

TEST_F(SpellingTest, TheUntypedPromptIsTheTablesRomajiAtItsUsualPlace) {
    for (int i : {21, 40, 128, 199}) {
        usePhrase(phraseTable[i].romaji);
        EXPECT_STREQ(game.promptText, phraseTable[i].romaji);
        EXPECT_EQ(rcRomaji.left, promptLeft());
    }
}

} // namespace
