// The typing judge. One comparison per key, a few formatted texts, fixed buffers:
// no allocation. The multiplier is an accumulated double, never recomputed from
// the combo, so the points keep their exact truncation pattern.
#include <app/state.h>
#include <game/judge.h>
#include <game/phrases.h>
#include <game/texts.h>
#include <view/layout.h>

#include <cstring>

namespace {

bool keptAsTyped(unsigned c) {
    return c == '!' || c == '%' || c == ',' || c == '-' || c == '.' || c == '?' ||
           (c >= '0' && c <= '9');
}

void correctKey(Window window) {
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

} // namespace

void normaliseKey(uintptr_t code) {
    unsigned c = unsigned(code & 0xFF);
    game.keyChar[0] = char(keptAsTyped(c) ? c : (c - 32) & 0xFF);
}

void judgeKey(Window window) {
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
