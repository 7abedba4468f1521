// The built-in phrases and the generator that draws them.
#pragma once

#include <cstdint>

struct PhraseEntry {
    char romaji[64];      // ASCII capitals, digits, ! % , - . ? and at most one '\n'
    char displayText[64]; // CP932 kana and kanji
};
static_assert(sizeof(PhraseEntry) == 128);

constexpr int PHRASE_COUNT = 201;
extern const PhraseEntry phraseTable[PHRASE_COUNT];

// Window set-up: seed the generator (state = seed), as srand does.
void seedRandom(uint32_t seed);
// The next draw, 0..32767: state = state * 214013 + 2531011, bits 16 to 30.
int nextRandom();
// Game start and each finished phrase: phraseIndex = nextRandom() % 201, and the
// entry's two texts copied into romajiText and displayText. Touches nothing else.
void pickPhrase();
