// The menu's enabling rules by screen, as both the simulated and the Qt tests
// expect them: Start and Exit are always enabled.
#pragma once

#include <state/state.h>

struct MenuRule {
    int32_t screen;
    bool title, records, reset; // IDM_TITLE, IDM_RECORDS, IDM_RESET enabled
};

inline constexpr MenuRule menuRules[] = {
    {ScreenTitle, false, true, false},     {ScreenPlaying, true, false, false},
    {ScreenStarting, true, false, false},  {ScreenRecords, true, false, true},
    {ScreenCountdown, true, false, false}, {ScreenTimeOver, true, true, false},
};
