// The screens' painters. Each copies the invalid part of its picture, then draws
// all of its texts, clipped to the update region.
#pragma once

#include <platform/platform.h>

// Paint routing, no wipe running: the painter of the current screen.
void paintScreen(Window window);
void paintTitle(Window window);
void paintPlaying(Window window);
void paintRecords(Window window);
void paintCountdown(Window window);
void paintTimeOver(Window window);
