// Simulated platform: the window, its update region, timers, the message loop, input
// and message boxes (see sim.cpp for what the backend is). The region, the timer
// table, the loop's order and defaultWindowProc are the model's (src/platform/model).
//   window lifecycle · invalidation · timers · the loop · input · boxes
#include <platform/sim/sim_internal.h>

#include <platform/model/order.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int maxRepeatedPaints = 10000;  // a core that never validates is broken
constexpr uint64_t loopLimitMs = 3600000; // runMessageLoop gives up after an hour

bool isOurs(Window window) {
    return sim.alive && window == &sim.windowObject;
}

// Input comes only from the test driver, and never while a box is up.
bool inputAccepted() {
    return sim.alive && !sim.quitPosted && sim.boxDepth == 0 && sim.dispatchDepth == 0;
}

void dropWindow() {
    sim.alive = false;
    sim.visible = false;
    sim.timers.clear();
    regionClear(sim.region);
}

bool canPaint() {
    return sim.alive && sim.visible && !sim.minimised && !sim.quitPosted &&
           !sim.region.rects.empty();
}

// Posted input goes to the main loop only: while a box is up it waits.
bool postedWaits() {
    return !sim.posted.empty() && sim.boxDepth == 0 && sim.alive && !sim.quitPosted;
}

void deliverPosted() {
    SimInput input = sim.posted.front();
    sim.posted.pop_front();
    simDispatch(input.message, input.wParam, input.lParam);
}

// Quiet timers count: their ticks are taken, not delivered.
ModelTimer* dueTimer() {
    if (!sim.alive || sim.quitPosted) return nullptr;
    return firstDueTimer(sim.timers, int64_t(sim.elapsed), true);
}

// The due timer ticks once, then its hook, if one waits, runs. A quiet timer's tick
// is taken at the same time and rescheduled the same way, but not delivered (its
// hook waits for a delivered one): its grid is then exactly that of a timer that
// ticked all along.
void tickTimer(ModelTimer& timer) {
    uint32_t id = timer.id;
    takeTick(timer, int64_t(sim.elapsed));
    if (timer.quiet) {
        ++sim.quietTicks;
        return;
    }
    simDispatch(MsgTimer, id, 0);
    auto hook = sim.tickHooks.find(id);
    if (hook != sim.tickHooks.end()) {
        std::function<void()> run = std::move(hook->second);
        sim.tickHooks.erase(hook);
        run();
    }
}

bool nextDue(uint64_t* due) {
    int64_t earliest = 0;
    if (!sim.alive || sim.quitPosted || !earliestDue(sim.timers, true, &earliest)) return false;
    *due = uint64_t(earliest);
    return true;
}

void deliverInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!inputAccepted()) return;
    simDispatch(message, wParam, lParam);
    simPump();
}

} // namespace

int32_t simDispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ++sim.dispatchDepth;
    int32_t result = sim.proc(&sim.windowObject, message, wParam, lParam);
    --sim.dispatchDepth;
    return result;
}

// ---- Window lifecycle ----

Window createWindow(const char* className, const char* title, int width, int height) {
    sim.calls.push_back("createWindow");
    if (sim.alive || !sim.classRegistered || sim.className != className) return nullptr;
    if (sim.failWindow) { // as a system out of window handles would
        sim.failWindow = false;
        sim.errors.push_back("cannot make the window: simulated failure");
        return nullptr;
    }
    sim.alive = true;
    sim.visible = false;
    sim.minimised = false;
    sim.title = title;
    sim.outer = {0, 0, width, height};
    sim.frame.assign(size_t(sim.config.clientWidth) * size_t(sim.config.clientHeight), 0);
    regionClear(sim.region);
    for (SimMenuItem& item : sim.menuItems) {
        item.enabled = true;
        item.checked = false;
    }
    if (simDispatch(MsgCreate, 0, 0) == -1) { // as Windows: creation refused
        if (sim.alive) simDispatch(MsgDestroy, 0, 0);
        dropWindow();
        return nullptr;
    }
    return sim.alive ? &sim.windowObject : nullptr;
}

void showWindow(Window window, int showCommand) {
    sim.calls.push_back("showWindow " + std::to_string(showCommand));
    if (!isOurs(window)) return;
    sim.visible = true;
    sim.minimised = showCommand == ShowMinimised;
    simInvalidateAll(true);
}

void updateWindow(Window window) {
    if (!isOurs(window) || sim.minimised || !sim.visible || sim.region.rects.empty()) return;
    ++sim.paints;
    simDispatch(MsgPaint, 0, 0);
}

void destroyWindow(Window window) {
    sim.calls.push_back("destroyWindow");
    if (!isOurs(window)) return;
    simDispatch(MsgDestroy, 0, 0);
    dropWindow();
}

bool windowExists(Window window) {
    return isOurs(window);
}

void postQuit(int exitCode) {
    sim.calls.push_back("postQuit " + std::to_string(exitCode));
    sim.quitPosted = true;
    sim.quitCode = exitCode;
}

Rect windowRect(Window window) {
    return isOurs(window) ? sim.outer : Rect{0, 0, 0, 0};
}

// Moving keeps the client's pixels; only a change of size repaints (the class
// redraws on size changes).
void moveWindow(Window window, int x, int y, int width, int height, bool repaint) {
    sim.calls.push_back("moveWindow " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(width) + " " + std::to_string(height));
    if (!isOurs(window)) return;
    bool resized =
        width != sim.outer.right - sim.outer.left || height != sim.outer.bottom - sim.outer.top;
    sim.outer = {x, y, x + width, y + height};
    if (resized && repaint) simInvalidateAll(true);
}

// ---- Invalidation ----

void invalidate(Window window, const Rect* rc, bool erase) {
    if (isOurs(window))
        regionAdd(sim.region, rc, sim.config.clientWidth, sim.config.clientHeight, erase);
}

void simInvalidateAll(bool erase) {
    invalidate(&sim.windowObject, nullptr, erase);
}

// ---- Timers ----

uint32_t setTimer(Window window, uint32_t id, uint32_t periodMs) {
    sim.calls.push_back("setTimer " + std::to_string(id));
    if (!isOurs(window) || id == 0) return 0;
    auto failing = sim.failSetTimer.find(id);
    if (failing != sim.failSetTimer.end()) {
        sim.failSetTimer.erase(failing);
        return 0;
    }
    startTimer(sim.timers, id, std::max(periodMs, minTimerPeriodMs), int64_t(sim.elapsed));
    return id;
}

bool killTimer(Window window, uint32_t id) {
    sim.calls.push_back("killTimer " + std::to_string(id));
    if (!isOurs(window) || !findTimer(sim.timers, id)) return false;
    auto failing = sim.failKillTimer.find(id);
    if (failing != sim.failKillTimer.end()) {
        sim.failKillTimer.erase(failing);
        return false;
    }
    return stopTimer(sim.timers, id);
}

void quietTimer(Window window, uint32_t id, bool quiet) {
    sim.calls.push_back("quietTimer " + std::to_string(id) + (quiet ? " 1" : " 0"));
    ModelTimer* timer = findTimer(sim.timers, id);
    if (isOurs(window) && timer) timer->quiet = quiet; // its ticks go on being taken
}

// ---- The loop ----

// One event at a time, by the model's order: posted input, then a paint, then a due
// timer. A paint left unvalidated is thus delivered again at once.
void simPump() {
    int paintsInRow = 0;
    for (;;) {
        ModelTimer* timer = dueTimer();
        switch (nextTurn(postedWaits(), canPaint(), timer != nullptr)) {
        case Turn::Input:
            paintsInRow = 0;
            deliverPosted();
            break;
        case Turn::Paint:
            if (++paintsInRow > maxRepeatedPaints) {
                std::fprintf(stderr, "sim: %d paints in a row without validating the region\n",
                             maxRepeatedPaints);
                std::abort();
            }
            ++sim.paints;
            simDispatch(MsgPaint, 0, 0);
            break;
        case Turn::Timer:
            paintsInRow = 0;
            tickTimer(*timer);
            break;
        case Turn::Idle: return;
        }
    }
}

namespace {

// Virtual time runs on for ms, event by event, or until *stop is set by one of them.
void advance(uint32_t ms, const bool* stop) {
    uint64_t end = sim.elapsed + ms;
    simPump();
    uint64_t due = 0;
    while (!*stop && nextDue(&due) && due <= end) {
        sim.elapsed = std::max(sim.elapsed, due);
        simPump();
    }
    if (!*stop) sim.elapsed = std::max(sim.elapsed, end);
}

} // namespace

void simAdvance(uint32_t ms) {
    static const bool never = false;
    advance(ms, &never);
}

void simStall(uint32_t ms) {
    sim.elapsed += ms;
}

int runMessageLoop() {
    uint64_t limit = sim.elapsed + loopLimitMs;
    simPump();
    uint64_t due = 0;
    while (!sim.quitPosted && nextDue(&due) && due <= limit) {
        sim.elapsed = std::max(sim.elapsed, due);
        simPump();
    }
    return sim.quitPosted ? sim.quitCode : -1;
}

// ---- Input ----

void simChar(uint32_t code) {
    deliverInput(MsgChar, code, 0);
}

void simPostChar(uint32_t code) {
    if (sim.alive && !sim.quitPosted && sim.boxDepth == 0) sim.posted.push_back({MsgChar, code, 0});
}

void simAfterTick(uint32_t id, std::function<void()> hook) {
    sim.tickHooks[id] = std::move(hook);
}

void simType(const char* text) {
    for (const char* c = text; *c; ++c)
        simChar(uint8_t(*c));
}

void simLeftClick() {
    deliverInput(MsgLButtonDown, 1, 0);
}
void simRightClick() {
    deliverInput(MsgRButtonDown, 2, 0);
}
void simCommand(uint16_t id) {
    deliverInput(MsgCommand, id, 0);
}
void simCloseButton() {
    deliverInput(MsgClose, 0, 0);
}
void simOpenMenu() {
    deliverInput(MsgInitMenuPopup, uintptr_t(&sim.menuObject), 0);
}

void simMinimise() {
    sim.minimised = true;
}

void simRestore() {
    if (!sim.alive || !sim.minimised) return;
    sim.minimised = false;
    simInvalidateAll(true);
    simPump();
}

void simUncover() {
    if (!sim.alive) return;
    simInvalidateAll(true);
    simPump();
}

// ---- Boxes ----

int messageBox(Window owner, const char* text, const char* caption, uint32_t style) {
    sim.calls.push_back(std::string("messageBox ") + caption);
    bool yesNo = (style & 0xF) == BoxYesNo;
    SimScriptedBox script = {yesNo ? AnswerNo : AnswerOk, 0};
    bool scripted = !sim.boxScript.empty();
    if (scripted) {
        script = sim.boxScript.front();
        sim.boxScript.pop_front();
    }
    size_t index = sim.boxes.size();
    sim.boxes.push_back({text, caption, style, owner != nullptr, 0, simNow()});
    if (script.answer == AnswerNone) return AnswerNone;
    if (scripted) { // the box's own loop: timers and paints go on, input is held off
        ++sim.boxDepth;
        advance(script.upMs, &sim.answerOpenBox);
        sim.answerOpenBox = false;
        --sim.boxDepth;
    }
    sim.boxes[index].answer = script.answer;
    return script.answer;
}
