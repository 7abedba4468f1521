// Romaji spellings: the phrase's romaji read as kana units, and every spelling the
// common input methods accept for each unit. Used by the judge while the player's
// "any romaji spelling" setting is on.
#pragma once

#include <cstdint>

constexpr int unitCapacity = 64;     // a romaji of at most 63 bytes has at most 63 units
constexpr int spelledCapacity = 192; // prompt and echo while spellings are free

// The table: row per kana unit, its spellings, the table's own first.
int spellingRowCount();
int spellingCount(int row);
const char* spellingAt(int row, int index);
// The same on the key path: the row's spellings and their number in one call.
const char* const* spellingsOf(int row, int* count);
// Rows whose extra spelling depends on the next key: ん (a single N) and small っ (a
// consonant doubled, or T before CH).
bool isSyllabicN(int row);
bool isSmallTsu(int row);

// A consonant that a small っ doubles: a capital letter, not a vowel, not N.
inline bool doublesForTsu(char c) {
    bool vowelOrN = c == 'A' || c == 'I' || c == 'U' || c == 'E' || c == 'O' || c == 'N';
    return c >= 'A' && c <= 'Z' && !vowelOrN;
}

// Reads romaji (the table's conventions) into units: rows[i] is the row of unit i,
// breaks[i] is 1 when a line break follows it and ends[i] the offset in romaji just
// after its letters. Returns the number of units, or -1 when some part of the romaji
// is no unit's table spelling.
int readUnits(const char* romaji, uint8_t* rows, uint8_t* breaks, uint8_t* ends);

// Phrase load (setting on): reads romajiText into the game's units, empties the echo
// and writes the prompt in the table's spellings (equal to romajiText).
void beginSpelling();
// Judge, setting on: true when some accepted spelling of the rest of the phrase goes
// on with key; then the key is added to echoText and the prompt rewritten. False
// leaves everything as it was.
bool takeSpelledKey(char key);
// True once every unit of the phrase has been typed.
bool spellingFinished();
