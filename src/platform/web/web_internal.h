// The browser backend (emscripten, a static site): the core, unchanged, in a page.
// Its checklist of the contract's rules and services opens main.cpp, the entry.
//
// This header: the backend's one state record and the helpers its files call on
// each other: web_loop.cpp, web_window.cpp, web_paint.cpp, web_system.cpp,
// web_testing.cpp (the test seam), main.cpp (the entry). The page's side of every
// call is page/kelmora-page.js, page/kelmora-input.js and page/kelmora-store.js. Nothing outside
// the backend includes this. Depends on: emscripten (Asyncify, EM_JS, FS), the page scripts,
// the Windows model (src/platform/model: region, timer table, order, paint state,
// defaultWindowProc).
#pragma once

#include <platform/model/region.h>
#include <platform/model/timers.h>
#include <platform/platform.h>

#include <vector>

// The pointees of the contract's handles (the painting ones live in web_paint.cpp).
struct PlatformWindow {};
struct PlatformInstance {};
struct PlatformMenu {};

// Events the page queues beside the core's own messages: they ask the backend itself.
enum PageEvent : uint32_t {
    PageOpenDropDown = 1000, // wParam: the drop-down's position on the bar
    PageVisibility,          // wParam: 1 hidden, 0 visible
    PageResized,             // the device pixel ratio changed: the canvas was remade
};

struct WebBackend {
    WindowProc windowProc = nullptr; // the registered class's procedure
    bool classRegistered = false;
    const MenuEntry* menuTable = nullptr;
    int menuCount = 0;

    PlatformWindow window;
    PlatformInstance instance;
    PlatformMenu menu;
    bool alive = false;        // between createWindow and destroyWindow
    bool visible = false;      // shown (showWindow) and the page not hidden
    bool hidden = false;       // the page is hidden: the window counts as minimised
    Rect outer = {0, 0, 0, 0}; // as moveWindow left it; the page centres the frame itself
    int clientWidth = 0, clientHeight = 0;

    UpdateRegion region; // pending update region and its erase flag
    int paintsDelivered = 0;

    // In page microseconds. A quiet timer is never due: its ticks change nothing, so
    // none is delivered, and its next one is found on its grid when the hint clears.
    TimerTable timers;
    int boxDepth = 0; // message boxes up: the window's input is dropped
    bool quitPosted = false;
    int quitCode = 0;
    bool guardHeld = false;
};

extern WebBackend web;

// web_loop.cpp
int32_t dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam);
// The loop: runs until postQuit, or, for a box (non-zero), until its answer is in.
int runLoop(int box);
void loopTurn(double until); // one turn of it, waiting until `until` (page ms) at most
void invalidateAll(bool erase);
// web_window.cpp
void openDropDown(int position); // after the core's enabling rules
