// Typing a phrase unit by unit in any accepted spelling. The state is the unit being
// typed and the keys typed into it (the end of echoText); a unit is left as soon as
// its keys are a whole spelling that no longer one of the unit starts with. ん's
// single N and っ's single consonant are whole only by the key after them, so those
// two wait for it. Constant work per key, fixed buffers, no allocation.
#include <game/spelling.h>

#include <state/state.h>

#include <algorithm>
#include <cstring>

namespace {

// strncmp for the few letters of a spelling, without the call.
bool startsWith(const char* text, const char* start, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != start[i]) return false;
        if (text[i] == '\0') return true;
    }
    return true;
}

bool isMarkOrDigit(char c) {
    return std::strchr("!%,-.?", c) || (c >= '0' && c <= '9');
}

// ん as a single N: the next key is a consonant other than N and Y, a mark or a digit.
bool endsSingleN(char next) {
    return isMarkOrDigit(next) || (doublesForTsu(next) && next != 'Y');
}

// The first spelling of table row `row` that starts with lead and with keys[0..n),
// or null.
const char* firstSpelling(int row, const char* lead, const char* keys, size_t n) {
    size_t leadLength = lead[0] ? (lead[1] ? 2 : 1) : 0; // at most CH
    int count = 0;
    const char* const* spellings = spellingsOf(row, &count);
    for (int i = 0; i < count; ++i) {
        const char* s = spellings[i];
        if (startsWith(s, lead, leadLength) && startsWith(s, keys, n)) return s;
    }
    return nullptr;
}

// Some spelling of unit u starts with lead and with keys[0..n).
bool unitStartsWith(int u, const char* lead, const char* keys, size_t n) {
    return u < game.unitCount && firstSpelling(game.unitRow[u], lead, keys, n);
}

// Whether the next unit can follow a small っ spelled as the one consonant c when the
// next key is next: c doubled (KKA), or CH after a T (TCHI). Then lead (3 bytes) is
// what the next unit's spelling has to start with.
bool followsTsu(int u, char c, char next, char* lead) {
    if (!doublesForTsu(c)) return false;
    if (next == c) {
        lead[0] = c;
        lead[1] = '\0';
    } else if (c == 'T' && next == 'C') {
        std::strcpy(lead, "CH");
    } else {
        return false;
    }
    return unitStartsWith(u + 1, "", lead, std::strlen(lead));
}

// っ spelled as c: the lead the next unit gets in the prompt (its own letter where it
// can, else CH), false when nothing can follow c.
bool leadAfterTsu(int u, char c, char* lead) {
    return followsTsu(u, c, c, lead) || followsTsu(u, c, 'C', lead);
}

enum Fit { FitNone, FitPart, FitWhole };

// How the keys typed into unit u (typed[0..n)) and then key fit it, whose spelling
// starts with lead: the start of a longer spelling, a whole one, or none.
Fit fitUnit(int u, const char* lead, const char* typed, size_t n, char key) {
    int row = game.unitRow[u];
    size_t leadLength = lead[0] ? (lead[1] ? 2 : 1) : 0; // at most CH
    Fit fit = FitNone;
    int count = 0;
    const char* const* spellings = spellingsOf(row, &count);
    for (int i = 0; i < count; ++i) {
        const char* s = spellings[i];
        if (!startsWith(s, lead, leadLength) || !startsWith(s, typed, n) || s[n] != key) continue;
        // s[n] is key, not the end: the keys a unit keeps are never a whole spelling.
        if (s[n + 1] != '\0') return FitPart;
        fit = FitWhole;
    }
    // っ as one consonant: waits for the next key.
    char after[3];
    if (fit == FitNone && n == 0 && isSmallTsu(row) && leadAfterTsu(u, key, after)) return FitPart;
    return fit;
}

void append(char c) {
    game.echoText[game.echoLength++] = c;
    game.echoText[game.echoLength] = '\0';
}

void leaveUnit(const char* nextLead) {
    if (game.unitBreak[game.unitAt]) append('\n');
    game.unitAt += 1;
    game.unitKeys = 0;
    std::strcpy(game.unitLead, nextLead);
}

// The spelling the prompt shows for unit u: the first one that starts with lead and
// keys; for っ untyped, the first letter of what follows.
const char* shownSpelling(int u, const char* lead, const char* keys, size_t n, char* tsu) {
    int row = game.unitRow[u];
    if (isSmallTsu(row) && n == 0) return tsu;
    const char* s = firstSpelling(row, lead, keys, n);
    return s ? s : tsu; // else っ as one typed consonant
}

// end is where out must stop (not const: GCC would take it for bytes to be read).
void put(char*& out, char* end, const char* text, size_t length) {
    length = std::min(length, size_t(end - out));
    std::memcpy(out, text, length);
    out += length;
}

void put(char*& out, char* end, const char* text) {
    put(out, end, text, std::strlen(text));
}

// Writes the prompt from byte `from` on (before it the prompt is the echo already),
// true when it changed: the echo, the rest of the current unit's spelling (and the
// next unit's, starting as a one-consonant っ needs), then the table's romaji from
// there on: every later unit in the table's spelling.
bool writePrompt(int from) {
    char prompt[sizeof game.promptText];
    char* out = prompt + from;
    char* end = prompt + sizeof prompt - 1;
    put(out, end, game.echoText + from, size_t(game.echoLength - from));
    int u = game.unitAt;
    if (u < game.unitCount) {
        size_t n = size_t(game.unitKeys);
        const char* keys = game.echoText + game.echoLength - n;
        // っ untyped shows the table's letter, typed as one consonant that consonant.
        char tsu[2] = {n == 1 ? keys[0] : game.romajiText[game.unitEnd[u] - 1], '\0'};
        const char* s = shownSpelling(u, game.unitLead, keys, n, tsu);
        put(out, end, s + std::min(n, std::strlen(s)));
        char lead[4];
        if (s == tsu && n == 1 && leadAfterTsu(u, tsu[0], lead)) {
            if (game.unitBreak[u]) put(out, end, "\n");
            put(out, end, shownSpelling(u + 1, lead, "", 0, tsu));
            u += 1;
        }
        put(out, end, game.romajiText + game.unitEnd[u]);
    }
    *out = '\0';
    size_t length = size_t(out - prompt) + 1 - size_t(from);
    if (std::memcmp(prompt + from, game.promptText + from, length) == 0) return false;
    std::memcpy(game.promptText + from, prompt + from, length);
    return true;
}

// Takes key into the current unit; false when no spelling of it goes on with key.
bool takeIntoUnit(char key) {
    size_t n = size_t(game.unitKeys);
    const char* typed = game.echoText + game.echoLength - n;
    Fit fit = fitUnit(game.unitAt, game.unitLead, typed, n, key);
    if (fit == FitNone) return false;
    append(key);
    game.unitKeys += 1;
    if (fit == FitWhole) leaveUnit("");
    return true;
}

} // namespace

void beginSpelling() {
    int count = readUnits(game.romajiText, game.unitRow, game.unitBreak, game.unitEnd);
    game.unitCount = count < 0 ? 0 : count;
    game.unitAt = 0;
    game.unitKeys = 0;
    game.unitLead[0] = '\0';
    game.echoLength = 0;
    game.echoText[0] = '\0';
    // Untyped, every unit shows the table's spelling: the prompt is the romaji itself,
    // or empty when some part of it is no unit's spelling.
    static_assert(sizeof game.promptText > sizeof game.romajiText);
    if (count < 0)
        game.promptText[0] = '\0';
    else
        std::memcpy(game.promptText, game.romajiText, sizeof game.romajiText);
}

bool takeSpelledKey(char key) {
    if (spellingFinished() || game.echoLength + 2 >= int(sizeof game.echoText)) return false;
    int from = game.echoLength - game.unitKeys; // where the unit being typed starts
    // The key the prompt shows, taken into its unit, leaves the prompt as it is: the
    // spelling shown stays the first that starts with the unit's keys, and a unit left
    // whole hands over to the next one in the table's spelling, as shown already.
    bool shown = key == game.promptText[game.echoLength];
    if (takeIntoUnit(key)) {
        game.promptChanged = !shown && writePrompt(from);
        return true;
    }
    // Else the keys so far are a whole single-letter spelling that this key completes.
    int u = game.unitAt;
    int row = game.unitRow[u];
    if (game.unitKeys != 1 || u + 1 >= game.unitCount) return false;
    char typed = game.echoText[game.echoLength - 1];
    char nextLead[4] = {};
    bool whole = isSyllabicN(row) && typed == 'N' && endsSingleN(key);
    if (isSmallTsu(row)) whole = followsTsu(u, typed, key, nextLead);
    if (!whole || fitUnit(u + 1, nextLead, "", 0, key) == FitNone) return false;
    leaveUnit(nextLead);
    if (!takeIntoUnit(key)) return false; // cannot happen: checked just above
    game.promptChanged = writePrompt(from);
    return true;
}

bool spellingFinished() {
    return game.unitAt >= game.unitCount;
}
