// The phrase generator: a linear congruential generator of our own (the constants
// of the classic C runtime's rand), so the sequence is the same on every platform.
// The table itself is in phrase_table.cpp.
#include <game/phrases.h>
#include <state/state.h>

#include <cstring>

namespace {
uint32_t randomState = 1;
} // namespace

void seedRandom(uint32_t seed) {
    randomState = seed;
}

int nextRandom() {
    randomState = randomState * 214013u + 2531011u; // wraps modulo 2^32
    return int((randomState >> 16) & 0x7FFFu);
}

void pickPhrase() {
    game.phraseIndex = nextRandom() % PHRASE_COUNT;
    const PhraseEntry& entry = phraseTable[game.phraseIndex];
    // Same-sized fields, and every entry is NUL-terminated (zero-filled) within them.
    static_assert(sizeof game.romajiText == sizeof entry.romaji);
    static_assert(sizeof game.displayText == sizeof entry.displayText);
    std::memcpy(game.romajiText, entry.romaji, sizeof game.romajiText);
    std::memcpy(game.displayText, entry.displayText, sizeof game.displayText);
}
