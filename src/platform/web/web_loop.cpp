// Browser backend: the order of events, paint delivery, timers and the message loop.
//
// Implements: invalidate, updateWindow, runMessageLoop, postQuit, setTimer, quietTimer,
// killTimer, systemMs, calendarSeconds, defaultWindowProc.
// How: the loop is C++, suspended by Asyncify whenever it waits. Each turn delivers
// one thing: the oldest input the page queued, else a paint if the update region is
// set and the page is visible, else the timer whose tick is the most overdue; with
// nothing to do it awaits a promise that the page resolves at the next input or when
// the earliest timer falls due. It hands the page a turn at least every frame even
// while busy, so the browser draws and gathers input. A box runs the same loop until
// its answer is in, dropping the window's input meanwhile.
// Cannot: tick on time in a hidden tab: browsers slow its timers (to one per second,
// later one per minute); ticks that fell behind fold into one, as on Windows.
// Depends on: emscripten (Asyncify, EM_JS), the page script (kelmora-page.js).
#include <platform/web/web_internal.h>

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <ctime>

WebBackend web;

namespace {

constexpr double frameMs = 16;        // the page gets a turn at least this often
constexpr size_t maxRegionRects = 64; // beyond this the region becomes its bounding box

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

bool paintDeliverable() {
    return web.alive && web.visible && !web.hidden && !web.region.empty();
}

WebTimer* findTimer(uint32_t id) {
    for (WebTimer& timer : web.timers)
        if (timer.id == id) return &timer;
    return nullptr;
}

// The due timer that fell due first; its next tick comes a period later, or a period
// from now when it fell behind by more than one. A quiet timer is never due, and
// the loop does not wake for it.
WebTimer* dueTimer(double at) {
    WebTimer* first = nullptr;
    for (WebTimer& timer : web.timers)
        if (!timer.quiet && timer.due <= at && (!first || timer.due < first->due)) first = &timer;
    return first;
}

double msUntilNextTimer(double at) {
    double wait = 1e9;
    for (const WebTimer& timer : web.timers)
        if (!timer.quiet) wait = std::min(wait, timer.due - at);
    return std::max(0.0, wait);
}

bool isWindowInput(uint32_t message) {
    return message == MsgChar || message == MsgLButtonDown || message == MsgRButtonDown ||
           message == MsgCommand || message == MsgClose || message == PageOpenDropDown;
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
    if (!web.alive || (isWindowInput(message) && web.boxDepth > 0)) return; // held off
    if (message == PageOpenDropDown)
        openDropDown(int(wParam));
    else
        dispatch(message, wParam, lParam);
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The region stays a short list: a rectangle already covered adds nothing, one that
// covers others replaces them, and past maxRegionRects it becomes its bounding box
// (a hidden page collects invalidations until it shows again).
void addToRegion(const Rect& area) {
    std::vector<Rect>& region = web.region;
    for (const Rect& r : region)
        if (contains(r, area)) return;
    std::erase_if(region, [&area](const Rect& r) { return contains(area, r); });
    region.push_back(area);
    if (region.size() <= maxRegionRects) return;
    Rect box = region.front();
    for (const Rect& r : region)
        box = Rect{std::min(box.left, r.left), std::min(box.top, r.top),
                   std::max(box.right, r.right), std::max(box.bottom, r.bottom)};
    region.assign(1, box);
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
    if (pageNextEvent(event)) {
        deliverEvent(uint32_t(event[0]), uintptr_t(uint32_t(event[1])), event[2]);
    } else if (paintDeliverable()) {
        deliverPaint();
    } else if (WebTimer* timer = dueTimer(now())) {
        timer->due += timer->period;
        if (timer->due <= now()) timer->due = now() + timer->period;
        dispatch(MsgTimer, timer->id, 0);
    } else {
        pageWait(std::max(0.0, std::min(msUntilNextTimer(now()), until - now())));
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
    Rect area = {0, 0, web.clientWidth, web.clientHeight};
    if (rc)
        area = {std::max(area.left, rc->left), std::max(area.top, rc->top),
                std::min(area.right, rc->right), std::min(area.bottom, rc->bottom)};
    if (area.left >= area.right || area.top >= area.bottom) return;
    addToRegion(area);
    if (erase) web.erasePending = true;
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
    WebTimer* timer = findTimer(id);
    if (!timer) {
        web.timers.push_back(WebTimer{id, 0, 0});
        timer = &web.timers.back();
    }
    timer->period = std::max(periodMs, minTimerPeriodMs);
    timer->due = now() + timer->period;
    timer->quiet = false;
    return id;
}

// Cleared, the timer's next tick is the next point of its grid after now.
void quietTimer(Window window, uint32_t id, bool quiet) {
    WebTimer* timer = window == &web.window ? findTimer(id) : nullptr;
    if (!timer || timer->quiet == quiet) return;
    timer->quiet = quiet;
    if (quiet) return;
    double at = now();
    if (timer->due <= at)
        timer->due += std::ceil((at - timer->due) / timer->period + 1e-9) * timer->period;
}

bool killTimer(Window window, uint32_t id) {
    if (window != &web.window) return false;
    auto it = std::find_if(web.timers.begin(), web.timers.end(),
                           [id](const WebTimer& timer) { return timer.id == id; });
    if (it == web.timers.end()) return false;
    web.timers.erase(it);
    return true;
}

uint32_t systemMs() {
    return uint32_t(uint64_t(std::llround(now())));
}

int64_t calendarSeconds() {
    return int64_t(std::time(nullptr));
}

int32_t defaultWindowProc(Window window, uint32_t message, uintptr_t, intptr_t) {
    switch (message) {
    case MsgPaint: { // validates, as Windows does, so the paint is not delivered again
        Rect rc{};
        endPaint(window, beginPaint(window, &rc));
        return 0;
    }
    case MsgClose: destroyWindow(window); return 0;
    default: return 0;
    }
}
