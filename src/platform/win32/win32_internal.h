// The Win32 backend's one state record and the helpers its files call on each other:
// main.cpp (the program entry), win32_window.cpp (class, window, menu, the window
// procedure and its input), win32_loop.cpp (invalidation, the loop, timers, time,
// default handling), win32_paint.cpp (drawing, fonts, pictures), win32_fonts.cpp (the
// faces the game's face names stand for), win32_system.cpp (boxes, sound, guard,
// paths, records, text conversion), win32_testing.cpp (the test seam). Nothing outside the backend
// and its tests includes it. Depends on: the Windows API (mingw-w64's headers).
#pragma once

#include <platform/platform.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

// The pointees: a Window is the HWND, a Font an HFONT, a Pen an HPEN, a Menu an HMENU,
// an Instance the HINSTANCE, a PaintDc the HDC BeginPaint gave, an InstanceGuard the
// mutex HANDLE; only a Surface is a struct of the backend's own (win32_paint.cpp).
inline HWND hwndOf(Window window) {
    return reinterpret_cast<HWND>(window);
}
inline Window windowOf(HWND hwnd) {
    return reinterpret_cast<Window>(hwnd);
}

// A timer the core started, for keeping its grid while it is quiet.
struct Win32Timer {
    uint32_t id = 0;
    uint32_t period = 0;
    DWORD origin = 0;        // timeGetTime when setTimer started it: its grid's phase
    bool quiet = false;      // stopped on the core's hint; still running to the core
    bool realigning = false; // restarted to the next grid point: one short first period
};

struct Win32Backend {
    HINSTANCE instance = nullptr;
    int startShow = SW_SHOWNORMAL; // WinMain's show command, given back to ShowWindow

    // The registered class: its procedure, its name and the menu table each window is
    // built from.
    WindowProc windowProc = nullptr;
    std::wstring className;
    const MenuEntry* menuTable = nullptr;
    int menuCount = 0;

    HWND window = nullptr;     // the main window, from WM_NCCREATE to WM_NCDESTROY
    wchar_t highSurrogate = 0; // the first half of a character typed as two WM_CHARs
    PAINTSTRUCT paint{};       // the paint between beginPaint and endPaint
    bool painting = false;

    std::vector<Win32Timer> timers;

    // Where the records file lives, decided once (next to the .exe, or the user's
    // application data folder when the .exe's folder cannot be written).
    std::wstring recordsFolder;
    bool recordsDecided = false;
};

extern Win32Backend win32State;

// win32_loop.cpp
void timerTicked(HWND hwnd, uint32_t id); // WM_TIMER, before the core hears of it
// win32_window.cpp
LRESULT CALLBACK win32WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// win32_system.cpp
std::wstring widen(const char* text, UINT codePage); // 932 or CP_UTF8
std::string narrow(const std::wstring& text, UINT codePage);
const std::wstring& recordsFolder(); // decides on the first call
// A problem the player may need to know of, one line: to the debugger's output
// (OutputDebugStringW) and to standard error when the program has one.
void reportProblem(const std::wstring& line);
// The system's words for an error code, without the final line break.
std::wstring systemWords(DWORD code);
