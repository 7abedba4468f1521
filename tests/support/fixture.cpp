#include "fixture.h"

#include <view/layout.h>

void resetWorld(const SimConfig& config) {
    game = GameState{};
    rcRomaji.left = 0;
    rcTyped.left = 0;
    simReset(config);
}

void bootToTitle() {
    ASSERT_TRUE(simBoot());
    finishWipe();
}

void finishWipe() {
    for (int i = 0; i < 100 && game.transitionActive; ++i) simAdvance(50);
    ASSERT_EQ(game.transitionActive, 0);
}
