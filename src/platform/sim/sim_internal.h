// The simulated platform's one state record, shared by sim.cpp (set-up, resources,
// process, reading back), sim_loop.cpp (window, timers, loop, input, boxes) and
// sim_paint.cpp (framebuffer and drawing). Nothing outside these files includes it.
#pragma once

#include <platform/model/paint_state.h>
#include <platform/model/region.h>
#include <platform/model/timers.h>
#include <platform/sim/sim.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

// The pointees of the contract's handles. Each lives in SimState until simReset, so
// a stale handle never dangles within one test.
struct PlatformWindow {};
struct PlatformInstance {};
struct PlatformMenu {};
struct PlatformFont {
    SimFont info;
};
struct PlatformSurface {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, row 0 at the top
    bool released = false;
};
struct PlatformPen {
    Colour colour = 0;
    bool deleted = false;
};
struct PlatformPaint {
    bool open = false;
    PaintState state;       // font, colour, mode and pen (src/platform/model)
    std::vector<Rect> clip; // the validated region: drawing lands only inside it
};
struct PlatformGuard {
    std::string name;
    bool released = false;
};

struct SimMenuItem {
    uint16_t command;
    bool enabled;
    bool checked;
};

struct SimInput {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

struct SimScriptedBox {
    int answer;
    uint32_t upMs;
};

struct SimState {
    SimConfig config;
    std::string tempDir;        // the temp folder this backend made for recordsDir, if any
    uint64_t elapsed = 0;       // virtual ms since reset; systemMs() is startMs + elapsed
    WindowProc proc = nullptr;  // the registered class's procedure
    int dispatchDepth = 0;      // window procedure calls under way
    int boxDepth = 0;           // message boxes up
    bool answerOpenBox = false; // the innermost box is answered now (simAnswerOpenBox)

    // The window
    PlatformWindow windowObject;
    PlatformInstance instanceObject;
    PlatformMenu menuObject;
    bool classRegistered = false;
    std::string className;
    std::vector<SimMenuItem> menuItems;
    bool alive = false, visible = false, minimised = false;
    std::string title;
    Rect outer = {0, 0, 0, 0};
    std::vector<uint32_t> frame; // clientWidth * clientHeight, 0x00RRGGBB
    UpdateRegion region;         // pending update region and its erase flag
    PlatformPaint paint;
    bool quitPosted = false;
    int quitCode = 0;

    // Time
    // On the elapsed clock. A quiet timer's ticks keep their times but reach no one.
    TimerTable timers;
    std::multiset<uint32_t> failSetTimer, failKillTimer;
    bool failWindow = false;                             // simFailNextWindow
    std::map<uint32_t, std::function<void()>> tickHooks; // simAfterTick
    std::deque<SimInput> posted;                         // simPostChar

    // Resources and process
    std::vector<std::unique_ptr<PlatformFont>> fonts;
    std::vector<std::unique_ptr<PlatformSurface>> surfaces;
    std::vector<std::unique_ptr<PlatformPen>> pens;
    std::vector<std::unique_ptr<PlatformGuard>> guards;
    std::map<std::string, PlatformSurface> pictures; // simSetPicture
    std::set<std::string> missingPictures;
    std::multiset<std::string> heldNames; // simHoldGuard and guards not yet released
    std::string lastRecordsFile;

    // Logs and counters
    std::deque<SimScriptedBox> boxScript;
    std::vector<SimBox> boxes;
    std::vector<SimText> texts;
    std::vector<std::string> calls, errors;
    int beeps = 0, paints = 0, menuBarDraws = 0;
    int quietTicks = 0; // ticks of quiet timers taken without delivering them
};

extern SimState sim;

// sim_loop.cpp
int32_t simDispatch(uint32_t message, uintptr_t wParam, intptr_t lParam);
void simInvalidateAll(bool erase); // the whole client area
// sim_paint.cpp
void simFillRegionBlack(const std::vector<Rect>& rects);
uint32_t simToPixel(Colour colour); // 0x00BBGGRR to 0x00RRGGBB
