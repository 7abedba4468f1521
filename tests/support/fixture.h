// Shared test set-up: a fresh game state, layout and simulated platform per test.
#pragma once

#include <platform/sim/sim.h>
#include <state/state.h>
#include <support/boot.h>

#include <gtest/gtest.h>

// Puts the game state, the two movable rectangles and the simulated platform back
// to how a fresh process finds them.
void resetWorld(const SimConfig& config = {});

class SimTest : public ::testing::Test {
  protected:
    void SetUp() override { resetWorld(); }
};

// Boots the program and runs its opening wipe to the end (title painted).
void bootToTitle();
// Advances frame by frame until the running wipe ends.
void finishWipe();

// From the title: Enter, the wipe, and the countdown painted with its first number.
void enterCountdown();
// From the title: through the countdown onto the play screen (4 clock ticks).
void enterPlaying();
// The key a player presses for the next romaji character (lower-case letters).
char keyFor(char romaji);
// Types the next character of the current phrase correctly.
void typeNextCorrect();
// The texts drawn since the last simClearTexts() in rc, in order.
std::vector<SimText> textsIn(const Rect& rc);
