// Win32 backend: the window class, the main window, its menu bar and its input.
//
// Implements: registerWindowClass, createWindow, showWindow, destroyWindow,
// windowExists, screenSize, windowRect, moveWindow, windowMenu, enableMenuItem,
// checkMenuItem, drawMenuBar; the window procedure that turns Windows' messages into the core's.
// How: a wide-character class and window (caption, system menu, minimise box; the
// class's black brush), the menu bar built from the core's table when the window is
// made, the IME switched off for the window so raw keys arrive. WM_CHAR brings UTF-16:
// ASCII goes on as it is, anything else as its CP932 bytes, one MsgChar each. A class
// or window that cannot be made is reported (reportProblem) with the system's reason.
// Cannot: deliver a character CP932 has no bytes for (it is dropped).
// Depends on: USER32, IMM32.
#include <platform/win32/win32_internal.h>
#include <platform/win32/win32_testing.h>

#include <imm.h>

Win32Backend win32State;

namespace {

int32_t dispatch(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return win32State.windowProc(windowOf(hwnd), message, wParam, lParam);
}

// The rows in order: a drop-down opens a popup that the items after it fill; a bar
// command closes it and stands on the bar itself.
HMENU buildMenu() {
    HMENU bar = CreateMenu();
    HMENU dropDown = nullptr;
    for (int i = 0; i < win32State.menuCount; ++i) {
        const MenuEntry& entry = win32State.menuTable[i];
        std::wstring text = widen(entry.text, 932);
        switch (entry.kind) {
        case MenuDropDown:
            dropDown = CreatePopupMenu();
            AppendMenuW(bar, MF_POPUP | MF_STRING, UINT_PTR(dropDown), text.c_str());
            break;
        case MenuItem:
            if (dropDown) AppendMenuW(dropDown, MF_STRING, entry.command, text.c_str());
            break;
        case MenuSeparator:
            if (dropDown) AppendMenuW(dropDown, MF_SEPARATOR, 0, nullptr);
            break;
        case MenuBarCommand:
            AppendMenuW(bar, MF_STRING, entry.command, text.c_str());
            dropDown = nullptr;
            break;
        }
    }
    return bar;
}

// One UTF-16 unit of WM_CHAR: what an ANSI window on a Japanese system gets.
void onChar(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    wchar_t unit = wchar_t(wParam);
    wchar_t units[2] = {unit, 0};
    int count = 1;
    if (unit >= 0xD800 && unit < 0xDC00) {
        win32State.highSurrogate = unit;
        return;
    }
    if (unit >= 0xDC00 && unit < 0xE000) {
        if (!win32State.highSurrogate) return;
        units[0] = win32State.highSurrogate;
        units[1] = unit;
        count = 2;
    }
    win32State.highSurrogate = 0;
    intptr_t flags = intptr_t(lParam & 0xFFFFFFFF);
    if (unit == 0) return;
    if (unit < 0x80) {
        dispatch(hwnd, MsgChar, unit, flags);
        return;
    }
    char bytes[8];
    BOOL usedDefault = FALSE;
    int length = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, units, count, bytes,
                                     int(sizeof bytes), nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return;
    for (int i = 0; i < length; ++i) {
        if (!IsWindow(hwnd)) return; // an earlier byte closed the window
        dispatch(hwnd, MsgChar, uint8_t(bytes[i]), flags);
    }
}

} // namespace

LRESULT CALLBACK win32WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: win32State.window = hwnd; break;
    case WM_NCDESTROY: win32State.window = nullptr; break;
    case WM_CREATE:
        ImmAssociateContextEx(hwnd, nullptr, 0); // no input method: raw keys
        dispatch(hwnd, MsgCreate, 0, 0);
        return 0;
    case WM_DESTROY: dispatch(hwnd, MsgDestroy, 0, 0); return 0;
    case WM_PAINT: dispatch(hwnd, MsgPaint, 0, 0); return 0;
    case WM_CLOSE: dispatch(hwnd, MsgClose, 0, 0); return 0;
    case WM_CHAR: onChar(hwnd, wParam, lParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        dispatch(hwnd, message == WM_LBUTTONDOWN ? MsgLButtonDown : MsgRButtonDown, wParam & 0x1F,
                 intptr_t(lParam & 0xFFFFFFFF));
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) != 0 || lParam != 0) break; // not from the menu
        dispatch(hwnd, MsgCommand, LOWORD(wParam), 0);
        return 0;
    case WM_TIMER:
        timerTicked(hwnd, uint32_t(wParam));
        dispatch(hwnd, MsgTimer, wParam, 0);
        return 0;
    case WM_INITMENUPOPUP:
        dispatch(hwnd, MsgInitMenuPopup, wParam,
                 intptr_t(LOWORD(lParam)) | (HIWORD(lParam) ? intptr_t(1) << 16 : 0));
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

uint16_t registerWindowClass(const WindowClass& windowClass) {
    if (!windowClass.className) return 0;
    win32State.windowProc = windowClass.procedure; // win32WindowProcedure passes events on
    win32State.className = widen(windowClass.className, 932);
    win32State.menuTable = windowClass.menu;
    win32State.menuCount = windowClass.menu ? windowClass.menuCount : 0;
    std::wstring icon = widen(windowClass.iconName ? windowClass.iconName : "", 932);
    HINSTANCE instance = win32State.instance;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = win32WindowProcedure;
    wc.hInstance = instance;
    wc.hIcon = HICON(LoadImageW(instance, icon.c_str(), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    wc.hIconSm = HICON(LoadImageW(instance, icon.c_str(), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    wc.hCursor = HCURSOR(LoadImageW(nullptr, MAKEINTRESOURCEW(32512), IMAGE_CURSOR, 0, 0,
                                    LR_SHARED | LR_DEFAULTSIZE)); // the arrow
    wc.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = win32State.className.c_str();
    ATOM atom = RegisterClassExW(&wc);
    if (!atom)
        reportProblem(L"KelmoraTyping: cannot register the window class: " +
                      systemWords(GetLastError()));
    return atom;
}

Window createWindow(const char* className, const char* title, int width, int height) {
    if (!className || win32State.window) {
        reportProblem(L"KelmoraTyping: cannot make the window: one is made already");
        return nullptr;
    }
    std::wstring name = widen(className, 932);
    std::wstring caption = widen(title ? title : "", 932);
    HMENU menu = buildMenu();
    HWND hwnd = CreateWindowExW(
        0, name.c_str(), caption.c_str(), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
        CW_USEDEFAULT, width, height, nullptr, menu, win32State.instance, nullptr);
    if (hwnd) return windowOf(hwnd);
    DWORD code = GetLastError();
    DestroyMenu(menu);
    reportProblem(L"KelmoraTyping: cannot make the window: " + systemWords(code));
    return nullptr;
}

// WinMain's own show command when it is of the kind asked for, else the plain one.
void showWindow(Window window, int showCommand) {
    int start = win32State.startShow;
    bool startMinimised = start == SW_MINIMIZE || start == SW_SHOWMINIMIZED ||
                          start == SW_SHOWMINNOACTIVE || start == SW_FORCEMINIMIZE;
    int show = showCommand == ShowMinimised ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    if (startMinimised == (showCommand == ShowMinimised) && start != SW_HIDE) show = start;
    ShowWindow(hwndOf(window), show);
}

void destroyWindow(Window window) {
    DestroyWindow(hwndOf(window));
}

bool windowExists(Window window) {
    return window && IsWindow(hwndOf(window));
}

void screenSize(int* width, int* height) {
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
}

Rect windowRect(Window window) {
    RECT rc{};
    GetWindowRect(hwndOf(window), &rc);
    return Rect{rc.left, rc.top, rc.right, rc.bottom};
}

void moveWindow(Window window, int x, int y, int width, int height, bool repaint) {
    MoveWindow(hwndOf(window), x, y, width, height, repaint);
}

Menu windowMenu(Window window) {
    return reinterpret_cast<Menu>(GetMenu(hwndOf(window)));
}

void enableMenuItem(Menu menu, uint16_t command, bool enabled) {
    EnableMenuItem(reinterpret_cast<HMENU>(menu), command,
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void checkMenuItem(Menu menu, uint16_t command, bool checked) {
    CheckMenuItem(reinterpret_cast<HMENU>(menu), command,
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void drawMenuBar(Window window) {
    DrawMenuBar(hwndOf(window));
}
