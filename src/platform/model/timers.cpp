// The Windows model: the timer table and its grid (see timers.h).
#include <platform/model/timers.h>

#include <algorithm>

// Keeps the timers in a vector sorted by id and picks the one to fire by scanning due times.
// Pointers and references handed out last only until a later insert or erase.
ModelTimer* findTimer(TimerTable& timers, uint32_t id) {
    auto timer = std::find_if(timers.begin(), timers.end(),
                              [id](const ModelTimer& held) { return held.id == id; });
    return timer == timers.end() ? nullptr : &*timer;
}

ModelTimer& startTimer(TimerTable& timers, uint32_t id, int64_t period, int64_t now) {
    // Finds the running timer to overwrite, or the spot where inserting keeps the ids sorted.
    auto place = std::find_if(timers.begin(), timers.end(),
                              [id](const ModelTimer& held) { return held.id >= id; });
    if (place == timers.end() || place->id != id) place = timers.insert(place, ModelTimer{id});
    *place = ModelTimer{id, period, now + period, false};
    return *place;
}

bool stopTimer(TimerTable& timers, uint32_t id) {
    return std::erase_if(timers, [id](const ModelTimer& held) { return held.id == id; }) > 0;
}

ModelTimer* firstDueTimer(TimerTable& timers, int64_t now, bool withQuiet) {
    ModelTimer* first = nullptr;
    // The strict comparison keeps the earlier entry on a tie, hence the lowest id.
    for (ModelTimer& timer : timers)
        if ((withQuiet || !timer.quiet) && timer.due <= now && (!first || timer.due < first->due))
            first = &timer;
    return first;
}

bool earliestDue(const TimerTable& timers, bool withQuiet, int64_t* due) {
    bool found = false;
    // *due is read only once found is set, and stays untouched when nothing qualifies.
    for (const ModelTimer& timer : timers)
        if ((withQuiet || !timer.quiet) && (!found || timer.due < *due)) {
            *due = timer.due;
            found = true;
        }
    return found;
}

void takeTick(ModelTimer& timer, int64_t now) {
    timer.due += timer.period;
    // With due 100 and period 50, a tick at 120 gives 150; at 170 it gives 220, which moves the
    // grid.
    if (timer.due <= now) timer.due = now + timer.period;
}

void realignToGrid(ModelTimer& timer, int64_t now) {
    // Due 100, period 50, now 170 gives 200.
    timer.due = nextGridPoint(timer.due, timer.period, now);
}
