// The generator and pickPhrase: the classic sequence, the index as draw modulo 201,
// and a pick that changes the current phrase and nothing else in the game state.
#include <game/phrases.h>
#include <state/state.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The seed whose next state is `state`: the generator's step run backwards.
uint32_t seedBefore(uint32_t state) {
    uint32_t inverse = 214013u; // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 214013u * inverse;
    return (state - 2531011u) * inverse;
}

// A 64-byte text up to its NUL (all 64 bytes if it has none).
std::string field(const char (&text)[64]) {
    const void* nul = std::memchr(text, 0, sizeof text);
    return std::string(text, nul ? size_t(static_cast<const char*>(nul) - text) : sizeof text);
}

class PickPhrase : public ::testing::Test {
  protected:
    void SetUp() override { game = GameState{}; }
};

} // namespace

TEST(Generator, FollowsTheClassicSequence) {
    struct Case {
        uint32_t seed;
        std::vector<int> draws;
    };
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {1700000000, {28462, 1027, 22663, 25444, 9533}}, // 2023-11-14 22:13:20 UTC
        {0, {38, 7719, 21238, 2437, 8855}},
    };
    for (const Case& c : cases) {
        seedRandom(c.seed);
        std::srand(12345); // the C runtime's generator is not ours
        std::vector<int> got;
        for (size_t i = 0; i < c.draws.size(); ++i)
            got.push_back(nextRandom());
        EXPECT_EQ(got, c.draws) << "seed " << c.seed;
    }
}

TEST_F(PickPhrase, SameSecondGivesTheSamePhrases) {
    std::vector<int> runs[2];
    for (std::vector<int>& run : runs) {
        seedRandom(1700000000);
        for (int i = 0; i < 5; ++i) {
            pickPhrase();
            run.push_back(game.phraseIndex);
        }
    }
    EXPECT_EQ(runs[0], (std::vector<int>{121, 22, 151, 118, 86}));
    EXPECT_EQ(runs[1], runs[0]);
}

TEST_F(PickPhrase, IndexIsTheDrawModulo201) {
    struct Case {
        uint32_t seed;
        int draw, index;
    };
    // Bit 31 and the low 16 bits of the state are set: only bits 16 to 30 count.
    auto seedFor = [](int draw) {
        return seedBefore(0x80000000u | uint32_t(draw) << 16 | 0xBEEFu);
    };
    const Case cases[] = {
        {seedFor(0), 0, 0},
        {seedFor(200), 200, 200},
        {seedFor(201), 201, 0},
        {seedFor(32561), 32561, 200},
        {seedFor(32562), 32562, 0},
        {seedFor(32767), 32767, 4},
        {111, 401, 200}, // an ordinary seed whose first phrase is the last entry
    };
    for (const Case& c : cases) {
        seedRandom(c.seed);
        EXPECT_EQ(nextRandom(), c.draw) << "seed " << c.seed;
        seedRandom(c.seed);
        pickPhrase();
        EXPECT_EQ(game.phraseIndex, c.index) << "draw " << c.draw;
    }
}

TEST_F(PickPhrase, EveryDrawLandsInTheTableWithItsTexts) {
    std::vector<int> hits(PHRASE_COUNT + 1);
    for (uint32_t draw = 0; draw < 32768; ++draw) {
        seedRandom(seedBefore(draw << 16));
        pickPhrase();
        int index = game.phraseIndex;
        ASSERT_TRUE(index >= 0 && index < PHRASE_COUNT) << "draw " << draw;
        ++hits[size_t(index)];
        ASSERT_EQ(field(game.romajiText), phraseTable[index].romaji) << "draw " << draw;
        ASSERT_EQ(field(game.displayText), phraseTable[index].displayText) << "draw " << draw;
    }
    for (int i = 0; i < PHRASE_COUNT; ++i)
        EXPECT_EQ(hits[size_t(i)], i < 5 ? 164 : 163) << "entry " << i;
}

TEST_F(PickPhrase, ChangesTheCurrentPhraseAndNothingElse) {
    // Every byte of the state holds a marker; the previous texts have no NUL at all.
    std::memset(static_cast<void*>(&game), 0x5A, sizeof game);
    unsigned char before[sizeof(GameState)];
    std::memcpy(before, &game, sizeof game);

    seedRandom(seedBefore(uint32_t(128) << 16)); // the first two-line entry
    pickPhrase();

    EXPECT_EQ(game.phraseIndex, 128);
    EXPECT_EQ(field(game.romajiText), phraseTable[128].romaji);
    EXPECT_EQ(field(game.displayText), phraseTable[128].displayText);
    struct Span {
        size_t from, size;
    };
    const Span written[] = {
        {offsetof(GameState, phraseIndex), sizeof game.phraseIndex},
        {offsetof(GameState, romajiText), sizeof game.romajiText},
        {offsetof(GameState, displayText), sizeof game.displayText},
    };
    const auto* after = reinterpret_cast<const unsigned char*>(&game);
    for (size_t k = 0; k < sizeof game; ++k) {
        bool inWritten = false;
        for (const Span& s : written)
            inWritten |= k >= s.from && k < s.from + s.size;
        if (!inWritten) {
            EXPECT_EQ(after[k], before[k]) << "byte " << k << " of the game state";
        }
    }
}
