// The Windows model, written once: the timer table of a backend that keeps its own
// (Win32 has the system's), and the period grid every backend keeps a quiet timer
// on. Times and periods are in the backend's own clock units (virtual
// milliseconds, microseconds of the page, nanoseconds of a steady clock): the
// arithmetic is exact integer arithmetic in any of them. Cannot: wait or wake: the
// backend's loop waits for the earliest due time its own way. Knows no toolkit.
#pragma once

#include <platform/platform.h>

#include <cstdint>
#include <vector>

// The first point origin + k * period (k = 0, 1, 2...) strictly after now: origin
// itself while it is ahead. period > 0.
constexpr int64_t nextGridPoint(int64_t origin, int64_t period, int64_t now) {
    return origin > now ? origin : origin + ((now - origin) / period + 1) * period;
}

struct ModelTimer {
    uint32_t id = 0;
    int64_t period = 0; // > 0
    int64_t due = 0;    // its next tick: a point of its grid, or past when it fell behind
    bool quiet = false; // quietTimer's hint
};
using TimerTable = std::vector<ModelTimer>; // in order of id

ModelTimer* findTimer(TimerTable& timers, uint32_t id);
// setTimer: starts id, afresh if it runs: first tick a period from now, not quiet.
ModelTimer& startTimer(TimerTable& timers, uint32_t id, int64_t period, int64_t now);
// killTimer: false when no such timer ran.
bool stopTimer(TimerTable& timers, uint32_t id);
// The due timer (due <= now) that fell due first, the lowest id among equals; quiet
// ones only when withQuiet. Null when none is due.
ModelTimer* firstDueTimer(TimerTable& timers, int64_t now, bool withQuiet);
// The earliest due time of the timers (quiet ones only when withQuiet); false when
// there is none.
bool earliestDue(const TimerTable& timers, bool withQuiet, int64_t* due);
// A tick taken at now: the next one is a period later on the grid, or a period from
// now when the timer fell a whole period or more behind (it ticks once for them all).
void takeTick(ModelTimer& timer, int64_t now);
// The hint cleared on a timer whose ticks were not taken while it was quiet: its next
// tick is the next point of its grid after now, as if it had ticked all along.
void realignToGrid(ModelTimer& timer, int64_t now);
