// Conformance driver for the Win32 backend under Wine: real time, Windows' own queue.
// Input is posted to the window as the system would deliver it, so it waits in the
// queue behind what came before and ahead of paints and ticks. Posting skips the
// system's routing, so the driver routes as the system does: a key goes to the window
// with the keyboard focus (the box's button while a box is up), a click or a menu
// command to the main window only while it is enabled (a box disables its owner).
// Boxes are answered by a thread that watches this thread's dialogs and presses the
// scripted button once the box has been up long enough. Pixels are read from the
// window's device context through the backend's test seam.
// Depends on: the Win32 backend and its test seam, USER32, the C++ threads.
#include "conformance.h"

#include <platform/win32/win32_testing.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Scripted {
    int answer;
    int upMs;
};
struct OpenBox {
    HWND box;
    Scripted script;
    DWORD seen; // GetTickCount when the watcher first saw it
    bool answered;
};

constexpr int unscriptedBoxMs = 3000; // a box nobody expected is answered No (or Ok) then

std::mutex boxLock;
std::deque<Scripted> script;
std::vector<OpenBox> openBoxes;
bool answerNow = false; // driverAnswerOpenBox: the newest box not yet answered goes next
DWORD mainThread = 0;
std::wstring className; // the probe's class, unregistered after each test

bool isBox(HWND hwnd) {
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    return std::wstring(name) == L"#32770" && IsWindowVisible(hwnd);
}

BOOL CALLBACK noteBox(HWND hwnd, LPARAM) {
    if (!isBox(hwnd)) return TRUE;
    for (const OpenBox& open : openBoxes)
        if (open.box == hwnd) return TRUE;
    Scripted next = {AnswerNo, unscriptedBoxMs};
    if (!script.empty()) {
        next = script.front();
        script.pop_front();
    }
    openBoxes.push_back({hwnd, next, GetTickCount(), false});
    return TRUE;
}

// Every 5 ms: new boxes take the next script in order of appearance; a box up long
// enough gets its button pressed (a posted click of that button's id).
void watchBoxes() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::lock_guard<std::mutex> hold(boxLock);
        std::erase_if(openBoxes, [](const OpenBox& open) { return !IsWindow(open.box); });
        EnumThreadWindows(mainThread, noteBox, 0);
        for (auto open = openBoxes.rbegin(); answerNow && open != openBoxes.rend(); ++open)
            if (!open->answered) {
                open->script.upMs = 0;
                answerNow = false;
            }
        for (OpenBox& open : openBoxes) {
            if (open.answered || GetTickCount() - open.seen < DWORD(open.script.upMs)) continue;
            int answer = open.script.answer;
            if (answer == AnswerNo && !GetDlgItem(open.box, IDNO)) answer = IDOK;
            open.answered = true;
            PostMessageW(open.box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                         LPARAM(GetDlgItem(open.box, answer)));
        }
    }
}

HWND enabledWindow() {
    HWND hwnd = win32MainWindow();
    return hwnd && IsWindowEnabled(hwnd) ? hwnd : nullptr;
}

// Dispatches one waiting message; false when none waits. A quit is left for the
// loop that ends on it (runMessageLoop).
bool dispatchOne() {
    MSG message{};
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    if (message.message == WM_QUIT) {
        PostQuitMessage(int(message.wParam));
        return false;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

} // namespace

void driverInit(int&, char**) {
    mainThread = GetCurrentThreadId();
    win32SetInstance(GetModuleHandleW(nullptr));
    std::thread(watchBoxes).detach(); // lives as long as the process
}

void driverReset() {
    std::lock_guard<std::mutex> hold(boxLock);
    script.clear();
    answerNow = false;
}

void driverTearDown() {
    if (HWND hwnd = win32MainWindow()) DestroyWindow(hwnd);
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) // a quit goes too
        if (message.message != WM_QUIT) DispatchMessageW(&message);
    if (!className.empty()) UnregisterClassW(className.c_str(), GetModuleHandleW(nullptr));
}

// Shown, and active (under Wine's desktop the window manager is Wine's own).
bool driverWindowShown(Window window) {
    HWND hwnd = reinterpret_cast<HWND>(window);
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    className = name;
    return driverRunUntil([hwnd] {
        return IsWindowVisible(hwnd) && !IsIconic(hwnd) && GetForegroundWindow() == hwnd &&
               GetFocus() == hwnd;
    });
}

void driverKey(char c) {
    if (HWND focus = GetFocus()) PostMessageW(focus, WM_CHAR, WPARAM(uint8_t(c)), 1);
}

void driverClick() {
    if (HWND hwnd = enabledWindow())
        PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
}

void driverCommand(uint16_t command) {
    if (HWND hwnd = enabledWindow()) PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

bool driverMenuChecked(uint16_t command) {
    HWND hwnd = win32MainWindow();
    UINT state = hwnd ? GetMenuState(GetMenu(hwnd), command, MF_BYCOMMAND) : UINT(-1);
    return state != UINT(-1) && (state & MF_CHECKED) != 0;
}

void driverCloseButton() {
    if (HWND hwnd = enabledWindow()) PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void driverRunFor(int ms) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < DWORD(ms))
        if (!dispatchOne()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
}

bool driverRunUntil(const std::function<bool()>& condition, int timeoutMs) {
    timeoutMs = std::max(timeoutMs, realClockPatienceMs);
    DWORD start = GetTickCount();
    while (!condition() && GetTickCount() - start < DWORD(timeoutMs))
        if (!dispatchOne()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    return condition();
}

void driverStall(int ms) {
    Sleep(DWORD(ms));
}

void driverMinimise() {
    if (HWND hwnd = win32MainWindow()) ShowWindow(hwnd, SW_MINIMIZE);
    driverRunFor(20);
}

void driverRestore() {
    if (HWND hwnd = win32MainWindow()) ShowWindow(hwnd, SW_RESTORE);
}

void driverAnswerNextBox(int answer, int upMs) {
    std::lock_guard<std::mutex> hold(boxLock);
    script.push_back({answer, upMs});
}

void driverAnswerOpenBox() {
    std::lock_guard<std::mutex> hold(boxLock);
    answerNow = true;
}

uint32_t driverPixel(int x, int y) {
    uint32_t pixel = 0xFFFFFFFF;
    win32ReadPixels(x, y, 1, 1, &pixel);
    return pixel;
}
