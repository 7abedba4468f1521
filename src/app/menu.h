// The menu bar and its enabling rules.
#pragma once

#include <platform/platform.h>

extern const MenuEntry menuTable[];
extern const int menuTableCount;

// Drop-down about to open: gray or enable IDM_TITLE, IDM_RECORDS and IDM_RESET by screen.
void applyMenuRules(Window window);
// The romaji spellings setting can change: not from the start of a game (the
// starting wipe, the countdown) to its time over.
bool spellingChangeable();
