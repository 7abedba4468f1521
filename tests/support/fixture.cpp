/*
 * Walks the simulated game from boot to play by sending keys and advancing virtual time, each
 * stage building on the previous one and asserting the screen it reached.
 */
#include "fixture.h"

#include <layout/layout.h>

void resetWorld(const SimConfig& config) {
    game = GameState{};
    // Held outside GameState, so the assignment above does not reset them.
    rcRomaji.left = 0;
    rcTyped.left = 0;
    simReset(config);
}

void bootToTitle() {
    ASSERT_TRUE(bootGame());
    finishWipe();
}

void finishWipe() {
    // A later wipe takes 41 ticks; the cap turns a stuck one into a failure, not a hang.
    for (int i = 0; i < 100 && game.transitionActive; ++i)
        simAdvance(50);
    ASSERT_EQ(game.transitionActive, 0);
}

void enterCountdown() {
    simChar(13);
    finishWipe();
    ASSERT_EQ(game.screen, ScreenCountdown);
}

void enterPlaying() {
    enterCountdown();
    for (int i = 0; i < 4; ++i)
        simAdvance(1000);
    ASSERT_EQ(game.screen, ScreenPlaying);
}

char keyFor(char romaji) {
    // 'A' (65) becomes 'a' (97); other characters pass unchanged.
    return romaji >= 'A' && romaji <= 'Z' ? char(romaji + 32) : romaji;
}

void typeNextCorrect() {
    simChar(uint8_t(keyFor(game.romajiText[game.cursor])));
}

std::vector<SimText> textsIn(const Rect& rc) {
    std::vector<SimText> found;
    for (const SimText& t : simTexts())
        if (t.rc.left == rc.left && t.rc.top == rc.top && t.rc.right == rc.right &&
            t.rc.bottom == rc.bottom)
            found.push_back(t);
    return found;
}
