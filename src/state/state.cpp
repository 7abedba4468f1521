/*
 * Defines the one shared GameState, starting from its default member values.
 */
#include <state/state.h>

GameState game;
