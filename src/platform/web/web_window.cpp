// Browser backend: the main window and its menu bar.
//
// Implements: registerWindowClass, createWindow, showWindow, destroyWindow,
// windowExists, screenSize, windowRect, moveWindow, windowMenu, enableMenuItem,
// checkMenuItem (a tick before the item's text), drawMenuBar.
// How: the window is the page's frame: a caption, a menu bar in HTML built from the
// class's menu table (same texts, '&' mnemonics as underlined letters, Alt+letter),
// and a canvas of the client size that a 640 by 480 Windows window has inside (634
// by 434). A drop-down opens only after the core has had MsgInitMenuPopup, so its
// items already show the enabling rules.
// Cannot: move or minimise the browser's window: the page centres the frame in the
// tab, moveWindow only records the place, and a hidden tab stands for minimised.
// Depends on: emscripten (EM_JS), the page script (kelmora-input.js).
#include <platform/web/web_internal.h>

#include <emscripten.h>

#include <algorithm>

namespace {

// clang-format off
EM_JS(void, pageCreateWindow, (const char* title, int width, int height), {
    kelmoraPage.createWindow(kelmoraPage.decode(HEAPU8, title), width, height);
});
EM_JS(void, pageMenuAdd, (int kind, const char* text, int command), {
    kelmoraPage.menuAdd(kind, kelmoraPage.decode(HEAPU8, text), command);
});
EM_JS(void, pageShowWindow, (), { kelmoraPage.showWindow(); });
EM_JS(void, pageDestroyWindow, (), { kelmoraPage.destroyWindow(); });
EM_JS(void, pageOpenDropDown, (int position), { kelmoraPage.openDropDown(position); });
EM_JS(void, pageEnableItem, (int command, int enabled), {
    kelmoraPage.enableItem(command, enabled != 0);
});
EM_JS(void, pageCheckItem, (int command, int checked), {
    kelmoraPage.checkItem(command, checked != 0);
});
EM_JS(int, pageScreenWidth, (), { return screen.width | 0; });
EM_JS(int, pageScreenHeight, (), { return screen.height | 0; });
// clang-format on

} // namespace

void openDropDown(int position) {
    dispatch(MsgInitMenuPopup, uintptr_t(position) + 1, position);
    if (web.alive) pageOpenDropDown(position);
}

uint16_t registerWindowClass(const WindowClass& windowClass) {
    if (!windowClass.className) return 0;
    web.classRegistered = true;
    web.windowProc = windowClass.procedure;
    web.menuTable = windowClass.menu;
    web.menuCount = windowClass.menu ? windowClass.menuCount : 0;
    return 1;
}

Window createWindow(const char* className, const char* title, int width, int height) {
    if (!className || !web.classRegistered || web.alive) return nullptr;
    web.clientWidth = std::max(1, width - nonClientWidth);
    web.clientHeight = std::max(1, height - nonClientHeight);
    web.outer = Rect{0, 0, width, height};
    pageCreateWindow(title ? title : "", web.clientWidth, web.clientHeight);
    for (int i = 0; i < web.menuCount; ++i) {
        const MenuEntry& entry = web.menuTable[i];
        pageMenuAdd(entry.kind, entry.text ? entry.text : "", entry.command);
    }
    web.alive = true;
    web.timers.clear();
    // A new window is all invalid, to be erased black before its first paint.
    regionClear(web.region);
    regionAdd(web.region, nullptr, web.clientWidth, web.clientHeight, true);
    dispatch(MsgCreate, 0, 0);
    return web.alive ? &web.window : nullptr;
}

// Minimised at start means the page was opened hidden: no paints until it shows,
// when the page's visibility event restores the window.
void showWindow(Window window, int showCommand) {
    if (!windowExists(window)) return;
    web.visible = true;
    web.hidden = showCommand == ShowMinimised;
    pageShowWindow();
}

void destroyWindow(Window window) {
    if (!windowExists(window)) return;
    pageDestroyWindow();
    dispatch(MsgDestroy, 0, 0);
    web.alive = false;
    web.visible = false;
    web.timers.clear();
    regionClear(web.region);
}

bool windowExists(Window window) {
    return window == &web.window && web.alive;
}

void screenSize(int* width, int* height) {
    *width = pageScreenWidth();
    *height = pageScreenHeight();
}

Rect windowRect(Window window) {
    return windowExists(window) ? web.outer : Rect{0, 0, 0, 0};
}

void moveWindow(Window window, int x, int y, int width, int height, bool) {
    if (windowExists(window)) web.outer = Rect{x, y, x + width, y + height};
}

Menu windowMenu(Window window) {
    return windowExists(window) ? &web.menu : nullptr;
}

void enableMenuItem(Menu menu, uint16_t command, bool enabled) {
    if (menu == &web.menu) pageEnableItem(command, enabled ? 1 : 0);
}

void checkMenuItem(Menu menu, uint16_t command, bool checked) {
    if (menu == &web.menu) pageCheckItem(command, checked ? 1 : 0);
}

// The bar is HTML: every change shows at once.
void drawMenuBar(Window) {}
