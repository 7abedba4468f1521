// The Windows program's entry: the Win32 backend of the platform contract.
//
// Implements: WinMain. Stores the module, decides where the records live, maps the
// show command the program was started with onto the contract's two, and runs the
// game's start-up (programMain), whose result is the process exit code.
// Cannot: read the command line (the game takes none).
// Depends on: the Windows API (USER, GDI, kernel, multimedia, IMM, shell), the core's
// programMain, src/platform/ini for the records file.
//
// What meets each rule of the contract:
//  1. Input before paint before tick: Windows' own queue. WM_PAINT and WM_TIMER are
//     made only when no posted message or input waits, WM_PAINT first; WM_TIMER is a
//     flag, so a late timer ticks once.
//  2. Clipping and keeping: BeginPaint clips to the update region; the window keeps
//     what it showed elsewhere; the class's black brush erases (WM_ERASEBKGND).
//  3. A paint without BeginPaint leaves the region: Windows sends WM_PAINT again.
//  4. No WM_PAINT while iconic; restoring exposes and erases the whole client area.
//  5. MessageBoxW disables its owner and runs the system's modal loop, which goes on
//     dispatching the main window's WM_TIMER and WM_PAINT.
//  6. DestroyWindow sends WM_DESTROY before it returns; PostQuitMessage ends
//     GetMessageW's loop with the code.
//  7. A quiet timer is killed; cleared, it fires once at the next point of its grid
//     and is then set to its period again (win32_loop.cpp).
// Service groups, and where they live:
//  - window: RegisterClassExW, CreateWindowExW, ShowWindow, UpdateWindow, DestroyWindow,
//    IsWindow, GetSystemMetrics, GetWindowRect, MoveWindow (win32_window.cpp);
//    InvalidateRect, GetMessageW loop, PostQuitMessage (win32_loop.cpp);
//  - menu: the bar built from the core's table with CreateMenu/AppendMenuW,
//    EnableMenuItem, DrawMenuBar, WM_INITMENUPOPUP (win32_window.cpp);
//  - paint: BeginPaint/EndPaint, BitBlt from memory DCs, SelectObject, SetTextColor,
//    SetBkMode, DrawTextW, CreatePen, MoveToEx/LineTo (win32_paint.cpp);
//  - resources: CreateFontW, LoadImageW of the .exe's own BITMAP and ICON resources
//    (win32_paint.cpp, resources.rc);
//  - time: SetTimer/KillTimer, timeGetTime, time (win32_loop.cpp);
//  - boxes and sound: MessageBoxW, MessageBeep (win32_system.cpp);
//  - process: CreateMutexW, GetModuleFileNameW, the records folder and the INI code
//    on wide paths (win32_system.cpp);
//  - input: WM_CHAR (UTF-16, turned into CP932 bytes), mouse buttons, WM_COMMAND,
//    the IME switched off for the window (win32_window.cpp).
#include <platform/win32/win32_internal.h>

namespace {

bool minimisedShow(int show) {
    return show == SW_MINIMIZE || show == SW_SHOWMINIMIZED || show == SW_SHOWMINNOACTIVE ||
           show == SW_FORCEMINIMIZE;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    win32State.instance = instance;
    win32State.startShow = show;
    recordsFolder(); // decided once, at start-up
    return programMain(minimisedShow(show) ? ShowMinimised : ShowNormal);
}
