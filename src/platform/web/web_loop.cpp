// Browser backend: the order of events, paint delivery, timers and the message loop.
//
// Implements: invalidate, updateWindow, runMessageLoop, postQuit, setTimer, quietTimer,
// killTimer, systemMs, calendarSeconds; the region, the timer table and its grid, the
// order of a turn and defaultWindowProc are the model's (src/platform/model).
// How: the loop is C++, suspended by Asyncify whenever it waits. Each turn delivers
// one thing: the oldest input the page queued, else a paint if the update region is
// set and the page is visible, else the timer whose tick is the most overdue; with
// nothing to do it awaits a promise that the page resolves at the next input or when
// the earliest timer falls due. It hands the page a turn at least every frame even
// while busy, so the browser draws and gathers input. A box runs the same loop until
// its answer is in, dropping the window's input meanwhile.
// Cannot: tick on time in a hidden tab: browsers slow its timers (to one per second,
// later one per minute); ticks that fell behind fold into one, as on Windows.
// Depends on: emscripten (Asyncify, EM_JS), the page script (kelmora-page.js), the
// Windows model.
#include <platform/model/order.h>
#include <platform/web/web_internal.h>

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <ctime>

WebBackend web;

namespace {

constexpr double frameMs = 16; // the page gets a turn at least this often

// clang-format off
EM_JS(int, pageNextEvent, (int32_t* out), {
    const event = kelmoraPage.nextEvent();
    if (!event) return 0;
    HEAP32[out >> 2] = event[0]; HEAP32[(out >> 2) + 1] = event[1]; HEAP32[(out >> 2) + 2] = event[2];
    return 1;
});
EM_ASYNC_JS(void, pageWait, (double ms), { await kelmoraPage.wait(ms); });
EM_ASYNC_JS(void, pageYield, (), { await kelmoraPage.yieldTurn(); });
EM_JS(int, pageBoxAnswer, (int box), { return kelmoraPage.boxAnswer(box); });
// clang-format on

double now() {
    return emscripten_get_now();
}

// The timers' clock: whole page microseconds.
int64_t nowUs() {
    return std::llround(now() * 1000);
}

bool paintDeliverable() {
    return web.alive && web.visible && !web.hidden && !web.region.rects.empty();
}

// A quiet timer is never due, and the loop does not wake for it.
double msUntilNextTimer() {
    int64_t due = 0;
    if (!earliestDue(web.timers, false, &due)) return 1e9;
    return std::max(0.0, double(due - nowUs()) / 1000);
}

void deliverEvent(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == PageVisibility) {
        bool restored = web.hidden && wParam == 0;
        web.hidden = wParam != 0;
        if (restored) invalidateAll(true);
        return;
    }
    if (message == PageResized) {
        invalidateAll(true);
        return;
    }
    bool input = isWindowInput(message) || message == PageOpenDropDown;
    if (!web.alive || (input && web.boxDepth > 0)) return; // held off
    if (message == PageOpenDropDown)
        openDropDown(int(wParam));
    else
        dispatch(message, wParam, lParam);
}

void deliverPaint() {
    ++web.paintsDelivered;
    dispatch(MsgPaint, 0, 0);
}

} // namespace

int32_t dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!web.alive) return 0;
    return web.windowProc(&web.window, message, wParam, lParam);
}

// One turn: the oldest queued input, else a paint, else the most overdue timer; with
// none of them, a wait for the next input or timer, until `until` (page ms) at most.
// The page gets a turn at least every frame.
void loopTurn(double until) {
    static double lastTurn = now();
    int32_t event[3];
    bool input = pageNextEvent(event) != 0;
    ModelTimer* timer = firstDueTimer(web.timers, nowUs(), false);
    switch (nextTurn(input, paintDeliverable(), timer != nullptr)) {
    case Turn::Input:
        deliverEvent(uint32_t(event[0]), uintptr_t(uint32_t(event[1])), event[2]);
        break;
    case Turn::Paint: deliverPaint(); break;
    case Turn::Timer:
        takeTick(*timer, nowUs());
        dispatch(MsgTimer, timer->id, 0);
        break;
    case Turn::Idle:
        pageWait(std::max(0.0, std::min(msUntilNextTimer(), until - now())));
        lastTurn = now();
        return;
    }
    if (now() - lastTurn >= frameMs) {
        pageYield();
        lastTurn = now();
    }
}

int runLoop(int box) {
    while (!web.quitPosted) {
        int answer = box ? pageBoxAnswer(box) : 0;
        if (answer) return answer;
        loopTurn(HUGE_VAL);
    }
    return AnswerNone;
}

void invalidateAll(bool erase) {
    invalidate(&web.window, nullptr, erase);
}

void invalidate(Window window, const Rect* rc, bool erase) {
    if (window != &web.window || !web.alive) return;
    regionAdd(web.region, rc, web.clientWidth, web.clientHeight, erase);
}

void updateWindow(Window window) {
    if (window == &web.window && paintDeliverable()) deliverPaint();
}

int runMessageLoop() {
    runLoop(0);
    return web.quitCode;
}

void postQuit(int exitCode) {
    web.quitPosted = true;
    web.quitCode = exitCode;
}

uint32_t setTimer(Window window, uint32_t id, uint32_t periodMs) {
    if (window != &web.window || !web.alive) return 0;
    startTimer(web.timers, id, int64_t(std::max(periodMs, minTimerPeriodMs)) * 1000, nowUs());
    return id;
}

// Cleared, the timer's next tick is the next point of its grid after now.
void quietTimer(Window window, uint32_t id, bool quiet) {
    ModelTimer* timer = window == &web.window ? findTimer(web.timers, id) : nullptr;
    if (!timer || timer->quiet == quiet) return;
    timer->quiet = quiet;
    if (!quiet) realignToGrid(*timer, nowUs());
}

bool killTimer(Window window, uint32_t id) {
    return window == &web.window && stopTimer(web.timers, id);
}

uint32_t systemMs() {
    return uint32_t(uint64_t(std::llround(now())));
}

int64_t calendarSeconds() {
    return int64_t(std::time(nullptr));
}
