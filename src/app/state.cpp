/*
 * Defines the one GameState object that the window, clock and judge share.
 */
#include <app/state.h>

GameState game;
