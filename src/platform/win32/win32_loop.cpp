// Win32 backend: invalidation, the message loop, timers, time and default handling.
//
// Implements: invalidate, updateWindow, runMessageLoop, postQuit, setTimer, quietTimer,
// killTimer, systemMs, calendarSeconds, defaultWindowProc.
// How: the calls the contract names, one to one: Windows' own queue gives the order
// of input, paints and ticks, and merges the update region. A quiet timer is killed;
// cleared, it is set to fire once at the next point of its grid and then set again to
// its period, so nothing wakes the program while nothing moves.
// Cannot: tell a failed GetMessageW from the quit message by its code: a failure
// (-1) ends the loop with exit code 0.
// Depends on: USER32, WINMM (timeGetTime), the C runtime's time.
#include <platform/win32/win32_internal.h>

#include <mmsystem.h>

#include <ctime>

void invalidate(Window window, const Rect* rc, bool erase) {
    if (!rc) {
        InvalidateRect(hwndOf(window), nullptr, erase);
        return;
    }
    RECT area{rc->left, rc->top, rc->right, rc->bottom};
    InvalidateRect(hwndOf(window), &area, erase);
}

void updateWindow(Window window) {
    UpdateWindow(hwndOf(window));
}

int runMessageLoop() {
    MSG message{};
    for (;;) {
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) return int(message.wParam);
        if (got == -1) return 0;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void postQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

namespace {

Win32Timer* findTimer(uint32_t id) {
    for (Win32Timer& timer : win32State.timers)
        if (timer.id == id) return &timer;
    return nullptr;
}

void forgetTimer(uint32_t id) {
    std::erase_if(win32State.timers, [id](const Win32Timer& timer) { return timer.id == id; });
}

} // namespace

uint32_t setTimer(Window window, uint32_t id, uint32_t periodMs) {
    uint32_t result = uint32_t(SetTimer(hwndOf(window), id, periodMs, nullptr));
    forgetTimer(id);
    if (result != 0) win32State.timers.push_back(Win32Timer{id, periodMs, timeGetTime()});
    return result;
}

void quietTimer(Window window, uint32_t id, bool quiet) {
    Win32Timer* timer = findTimer(id);
    if (!timer || timer->quiet == quiet || timer->period == 0) return;
    if (quiet) {
        KillTimer(hwndOf(window), id);
        timer->quiet = true;
        return;
    }
    DWORD elapsed = timeGetTime() - timer->origin;
    DWORD next = timer->period - elapsed % timer->period;
    timer->quiet = false;
    timer->realigning = true;
    SetTimer(hwndOf(window), id, next, nullptr);
}

void timerTicked(HWND hwnd, uint32_t id) {
    Win32Timer* timer = findTimer(id);
    if (!timer || !timer->realigning) return;
    timer->realigning = false;
    SetTimer(hwnd, id, timer->period, nullptr); // on the grid again, from this tick
}

bool killTimer(Window window, uint32_t id) {
    Win32Timer* timer = findTimer(id);
    bool quiet = timer && timer->quiet;
    forgetTimer(id);
    return KillTimer(hwndOf(window), id) != 0 || quiet; // a quiet timer still runs to the core
}

uint32_t systemMs() {
    return timeGetTime();
}

int64_t calendarSeconds() {
    return int64_t(std::time(nullptr));
}

// The core's codes back to Windows' messages, for DefWindowProcW.
int32_t defaultWindowProc(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    UINT native = 0;
    switch (message) {
    case MsgCreate: native = WM_CREATE; break;
    case MsgDestroy: native = WM_DESTROY; break;
    case MsgPaint: native = WM_PAINT; break; // validates: no paint again
    case MsgClose: native = WM_CLOSE; break; // destroys the window
    case MsgChar: native = WM_CHAR; break;
    case MsgLButtonDown: native = WM_LBUTTONDOWN; break;
    case MsgRButtonDown: native = WM_RBUTTONDOWN; break;
    case MsgCommand: native = WM_COMMAND; break;
    case MsgTimer: native = WM_TIMER; break;
    case MsgInitMenuPopup: native = WM_INITMENUPOPUP; break;
    default: return 0;
    }
    return int32_t(DefWindowProcW(hwndOf(window), native, wParam, lParam));
}
