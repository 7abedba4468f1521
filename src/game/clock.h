// The game clock: countdown, start, the 120 seconds, time over and the records update.
#pragma once

#include <platform/platform.h>

// Paint while ScreenStarting: go to the countdown, start TIMER_CLOCK, and leave the
// paint pending so the countdown is painted at once.
void startingPaint(Window window);
// Every TIMER_CLOCK tick: a second less on the play screen, the count one less on
// the countdown screen.
void clockTick(Window window);
// Inside paintCountdown, countdown 0: set up a new game.
void startGame();
// Inside paintCountdown, countdown -1: switch to the play screen.
void enterPlay(Window window);
// Inside paintTimeOver, after "TimeOver": fold the game into the records; true
// when a record was raised.
bool updateRecords();
// After paintTimeOver has ended its paint: stop the clock, then save the records
// when this paint raised one (no file I/O inside a paint).
void finishTimeOver(Window window, bool recordRaised);
