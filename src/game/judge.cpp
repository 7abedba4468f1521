// The typing judge. One comparison per key, a few formatted texts, fixed buffers:
// no allocation. The multiplier is an accumulated double, never recomputed from
// the combo, so the points keep their exact truncation pattern.
#include <game/judge.h>
#include <game/phrases.h>
#include <game/spelling.h>
#include <game/texts.h>
#include <layout/layout.h>
#include <state/state.h>

#include <algorithm>
#include <cstring>

namespace {

bool keptAsTyped(unsigned c) {
    return c == '!' || c == '%' || c == ',' || c == '-' || c == '.' || c == '?' ||
           (c >= '0' && c <= '9');
}

// A correct key's reaction time, points and combo, in either judge.
void scoreKey(Window window) {
    game.lastKeyCorrect = 1;
    game.judgedAtMs = systemMs();
    formatReaction(int32_t(game.judgedAtMs - game.shownAtMs));
    invalidate(window, &rcReaction, false);
    int32_t points = int32_t(10.0 * game.multiplier);
    game.score += points;
    formatScore();
    invalidate(window, &rcScore, false);
    game.combo += 1;
    game.multiplier = game.multiplier + 0.1;
    formatCombo();
    invalidate(window, &rcCombo, false);
}

void correctKey(Window window) {
    scoreKey(window);
    // typedText holds the first cursor bytes of the romaji, so it grows at cursor.
    game.typedText[game.cursor] = game.keyChar[0];
    game.typedText[game.cursor + 1] = '\0';
    invalidate(window, &rcTyped, false);
    game.cursor += 1;
    if (game.romajiText[game.cursor] == '\n') {
        game.typedText[game.cursor] = '\n';
        game.typedText[game.cursor + 1] = '\0';
        game.cursor += 1;
        invalidate(window, &rcTyped, false);
    }
}

void missedKey(Window window) {
    game.lastKeyCorrect = 0;
    beep();
    std::strcpy(game.reactionText, "MISS!");
    invalidate(window, &rcReaction, false);
    if (game.gameMaxCombo < game.combo) game.gameMaxCombo = game.combo;
    game.combo = 0;
    game.multiplier = 1.0;
    formatCombo();
    invalidate(window, &rcCombo, false);
}

// Characters in each of the (at most two) lines of text.
void lineLengths(const char* text, int32_t lengths[2]) {
    const char* lineBreak = std::strchr(text, '\n');
    int32_t all = int32_t(std::strlen(text));
    lengths[0] = lineBreak ? int32_t(lineBreak - text) : all;
    lengths[1] = lineBreak ? all - lengths[0] - 1 : 0;
}

// The prompt changed: repaint it. A spelling that grows a line moves the prompt and
// the echo left by half the growth, as centring the longer line would, never past 5
// and never right again within the phrase. Lines of 43 to 63 characters then fit
// from 5 on (MS Gothic's capitals at width 10 are 10 pixels wide).
void fitPrompt(Window window) {
    int32_t typed[2], table[2];
    lineLengths(game.promptText, typed);
    lineLengths(game.romajiText, table);
    int32_t growth = std::max({0, typed[0] - table[0], typed[1] - table[1]});
    int32_t x = std::min(rcRomaji.left, std::max(5, promptLeft() - 15 * growth / 2));
    rcRomaji.left = x;
    rcTyped.left = x;
    invalidate(window, &rcRomaji, false);
    invalidate(window, &rcTyped, false);
}

// Setting on: the key is right when some accepted spelling of the rest goes on with it.
void judgeSpelledKey(Window window) {
    if (takeSpelledKey(game.keyChar[0])) {
        scoreKey(window);
        if (game.promptChanged)
            fitPrompt(window);
        else
            invalidate(window, &rcTyped, false);
    } else {
        missedKey(window);
    }
}

} // namespace

void loadPhrase() {
    pickPhrase();
    game.cursor = 0;
    game.typedText[0] = '\0';
    if (game.anySpelling) beginSpelling();
    int32_t x = promptLeft();
    rcTyped.left = x;
    rcRomaji.left = x;
}

void normaliseKey(uintptr_t code) {
    unsigned c = unsigned(code & 0xFF);
    game.keyChar[0] = char(keptAsTyped(c) ? c : (c - 32) & 0xFF);
}

void judgeKey(Window window) {
    if (game.anySpelling) {
        judgeSpelledKey(window);
        if (!spellingFinished()) return;
        loadPhrase();
        invalidate(window, nullptr, false);
        return;
    }
    if (game.keyChar[0] == game.romajiText[game.cursor])
        correctKey(window);
    else
        missedKey(window);
    if (game.romajiText[game.cursor] == '\0') {
        pickPhrase();
        game.cursor = 0;
        int32_t x = promptLeft();
        rcTyped.left = x;
        rcRomaji.left = x;
        invalidate(window, nullptr, false);
        game.typedText[0] = '\0';
    }
}

int32_t promptLeft() {
    const char* lineBreak = std::strchr(game.romajiText, '\n');
    int32_t n = int32_t(lineBreak ? lineBreak - game.romajiText : std::strlen(game.romajiText));
    return (layoutWidth - 15 * (n - 1)) / 2;
}
