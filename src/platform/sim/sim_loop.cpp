// Simulated platform: the window, its update region, timers, the message loop, input
// and message boxes (see sim.cpp for what the backend is).
//   window lifecycle · invalidation · timers · the loop · input · boxes · start-up
#include <platform/sim/sim_internal.h>

#include <app/startup.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr size_t maxRegionRects = 64;     // beyond this the region becomes its bounding box
constexpr int maxRepeatedPaints = 10000;  // a core that never validates is broken
constexpr uint64_t loopLimitMs = 3600000; // runMessageLoop gives up after an hour

bool isOurs(Window window) {
    return sim.alive && window == &sim.windowObject;
}

bool inside(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Input comes only from the test driver, and never while a box is up.
bool inputAccepted() {
    return sim.alive && !sim.quitPosted && sim.boxDepth == 0 && sim.dispatchDepth == 0;
}

void dropWindow() {
    sim.alive = false;
    sim.visible = false;
    sim.timers.clear();
    sim.region.clear();
    sim.erasePending = false;
}

bool canPaint() {
    return sim.alive && sim.visible && !sim.minimised && !sim.quitPosted && !sim.region.empty();
}

// Posted input goes to the main loop only: while a box is up it waits.
bool deliverPosted() {
    if (sim.posted.empty() || sim.boxDepth > 0 || !sim.alive || sim.quitPosted) return false;
    SimInput input = sim.posted.front();
    sim.posted.pop_front();
    simDispatch(input.message, input.wParam, input.lParam);
    return true;
}

// The due timer with the earliest due time (then the lowest id) ticks once, then
// its hook, if one waits, runs. A quiet timer's tick is taken at the same time and
// rescheduled the same way, but not delivered (its hook waits for a delivered one):
// its grid is then exactly that of a timer that ticked all along.
bool tickOneTimer() {
    if (!sim.alive || sim.quitPosted) return false;
    auto next = sim.timers.end();
    for (auto timer = sim.timers.begin(); timer != sim.timers.end(); ++timer)
        if (timer->second.due <= sim.elapsed &&
            (next == sim.timers.end() || timer->second.due < next->second.due))
            next = timer;
    if (next == sim.timers.end()) return false;
    uint32_t id = next->first;
    next->second.due = sim.elapsed + next->second.period;
    if (next->second.quiet) {
        ++sim.quietTicks;
        return true;
    }
    simDispatch(MsgTimer, id, 0);
    auto hook = sim.tickHooks.find(id);
    if (hook != sim.tickHooks.end()) {
        std::function<void()> run = std::move(hook->second);
        sim.tickHooks.erase(hook);
        run();
    }
    return true;
}

bool nextDue(uint64_t* due) {
    if (!sim.alive || sim.quitPosted || sim.timers.empty()) return false;
    *due = UINT64_MAX;
    for (const auto& timer : sim.timers)
        *due = std::min(*due, timer.second.due);
    return true;
}

void deliverInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!inputAccepted()) return;
    simDispatch(message, wParam, lParam);
    simPump();
}

} // namespace

int32_t simDispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    WindowProc proc = sim.proc ? sim.proc : mainWindowProc;
    ++sim.dispatchDepth;
    int32_t result = proc(&sim.windowObject, message, wParam, lParam);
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
    sim.region.clear();
    sim.erasePending = false;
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
    if (!isOurs(window) || sim.minimised || !sim.visible || sim.region.empty()) return;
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

int32_t defaultWindowProc(Window window, uint32_t message, uintptr_t, intptr_t) {
    if (!isOurs(window)) return 0;
    if (message == MsgClose) destroyWindow(window);
    if (message == MsgPaint) { // as Windows: validate, draw nothing
        Rect rcPaint;
        endPaint(window, beginPaint(window, &rcPaint));
    }
    return 0;
}

// ---- Invalidation ----

Rect simBoundingBox(const std::vector<Rect>& rects) {
    if (rects.empty()) return {0, 0, 0, 0};
    Rect box = rects.front();
    for (const Rect& rc : rects) {
        box.left = std::min(box.left, rc.left);
        box.top = std::min(box.top, rc.top);
        box.right = std::max(box.right, rc.right);
        box.bottom = std::max(box.bottom, rc.bottom);
    }
    return box;
}

void invalidate(Window window, const Rect* rc, bool erase) {
    if (!isOurs(window)) return;
    Rect area = {0, 0, sim.config.clientWidth, sim.config.clientHeight};
    if (rc) {
        area.left = std::max(area.left, rc->left);
        area.top = std::max(area.top, rc->top);
        area.right = std::min(area.right, rc->right);
        area.bottom = std::min(area.bottom, rc->bottom);
    }
    if (area.left >= area.right || area.top >= area.bottom) return;
    sim.erasePending = sim.erasePending || erase;
    for (const Rect& held : sim.region)
        if (inside(held, area)) return;
    std::erase_if(sim.region, [&](const Rect& held) { return inside(area, held); });
    sim.region.push_back(area);
    if (sim.region.size() > maxRegionRects) sim.region = {simBoundingBox(sim.region)};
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
    uint32_t period = std::max(periodMs, minTimerPeriodMs);
    sim.timers[id] = {period, sim.elapsed + period};
    return id;
}

bool killTimer(Window window, uint32_t id) {
    sim.calls.push_back("killTimer " + std::to_string(id));
    if (!isOurs(window) || !sim.timers.count(id)) return false;
    auto failing = sim.failKillTimer.find(id);
    if (failing != sim.failKillTimer.end()) {
        sim.failKillTimer.erase(failing);
        return false;
    }
    sim.timers.erase(id);
    return true;
}

void quietTimer(Window window, uint32_t id, bool quiet) {
    sim.calls.push_back("quietTimer " + std::to_string(id) + (quiet ? " 1" : " 0"));
    auto timer = sim.timers.find(id);
    if (isOurs(window) && timer != sim.timers.end()) timer->second.quiet = quiet;
}

// ---- The loop ----

// One event at a time, by rank: posted input, then a paint, then a due timer. A
// paint left unvalidated is thus delivered again at once.
void simPump() {
    int paintsInRow = 0;
    for (;;) {
        if (deliverPosted()) {
            paintsInRow = 0;
        } else if (canPaint()) {
            if (++paintsInRow > maxRepeatedPaints) {
                std::fprintf(stderr, "sim: %d paints in a row without validating the region\n",
                             maxRepeatedPaints);
                std::abort();
            }
            ++sim.paints;
            simDispatch(MsgPaint, 0, 0);
        } else if (tickOneTimer()) {
            paintsInRow = 0;
        } else {
            return;
        }
    }
}

void simAdvance(uint32_t ms) {
    uint64_t end = sim.elapsed + ms;
    simPump();
    uint64_t due = 0;
    while (nextDue(&due) && due <= end) {
        sim.elapsed = std::max(sim.elapsed, due);
        simPump();
    }
    sim.elapsed = std::max(sim.elapsed, end);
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
        simAdvance(script.upMs);
        --sim.boxDepth;
    }
    sim.boxes[index].answer = script.answer;
    return script.answer;
}

// ---- Start-up ----

bool simBoot(int showCommand) {
    int exitCode = 0;
    bool started = startProgram(showCommand, &exitCode);
    if (started && sim.alive) simPump();
    return started && sim.alive;
}
