// The scan-line wipe between screens: 24 bands of 20 rows, one row per frame.
#pragma once

#include <platform/platform.h>

// Paint routing while transitionActive: one frame, closing or opening.
int paintWipe(Window window);
