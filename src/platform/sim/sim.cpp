// Simulated platform: the Windows message model on a virtual clock, for tests and
// benchmarks.
//
// Implements every service of platform.h and the test-driving API of sim.h: one
// window with a menu bar, an RGB framebuffer of the client size, Windows update
// regions (a list of rectangles, erase flag, validation by beginPaint), the loop's
// order (input, then paints, then timers that are due, each ticking once however
// far behind), nested message-box loops with scripted answers, fonts and pens as
// records, pictures as pixel arrays, named instance guards, and the records file
// through the portable INI reader and writer in a folder of its own.
//
// Depends on: the Windows model (src/platform/model: region, timer table, order,
// paint state, defaultWindowProc), src/platform/ini, the C++ standard library.
// Nothing of the core: events go to the registered class's procedure.
//
// Implemented features (each line names the tests of tests/conformance that prove it):
//  [X] Rule 1, order: simPump (sim_loop.cpp) takes posted input, then a paint, then the earliest
//      due timer; a late one ticks once, its next tick on its grid or, a period or more behind, a
//      period later; the region is the model's list of up to 64 rectangles.
//      Proved by Conformance.AfterABusyTickInputThenPaintThenOneLateTick,
//      Conformance.InputArrivesInItsOwnOrder,
//      Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion.
//  [X] Rule 2, clipping: drawing lands only in the validated rectangles (sim_paint.cpp); the
//      framebuffer keeps the rest; a new window and a restore erase black.
//      Proved by Conformance.NewWindowIsPaintedWholeAndStartsBlack,
//      Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion,
//      Drawing.SurfaceCopyLandsInEachRectangleOfTheRegionOnly.
//  [X] Rule 3, unvalidated paint: the region stays, so the paint comes again at once (the loop
//      aborts after 10000 in a row: a core that never validates).
//      Proved by Conformance.UnvalidatedPaintIsDeliveredAgainUntilValidated,
//      Conformance.UnvalidatedPaintComesAgainOnceInputIsHandled.
//  [X] Rule 4, minimised: no paints while minimised; simRestore invalidates all, erased.
//      Proved by Conformance.MinimisedGetsNoPaintsAndRestoringRepaintsAllErased.
//  [X] Rule 5, boxes: messageBox runs the loop for the scripted time with input held off; an
//      unscripted box answers at once.
//      Proved by Conformance.BoxRunsTimersAndPaintsDropsInputAndAnswers,
//      Conformance.BoxInsideABoxAnswersInnerFirst.
//  [X] Rule 6, destroy: destroyWindow dispatches MsgDestroy, then drops the window; postQuit stops
//      the loop, and runMessageLoop returns its code.
//      Proved by Conformance.DestroyDeliversDestroyAtOnceAndQuitEndsTheLoop,
//      Conformance.CloseButtonByDefaultDestroysAndEndsTheLoop.
//  [X] Rule 7, quiet timer: its ticks are taken on the grid but not delivered.
//      Proved by QuietTimer.ClearedItTicksAtTheNextPointOfItsGrid,
//      QuietTimer.ItIsKilledAndRestartedAsARunningOne.
//  [X] Events in: only from the driving calls of sim.h, never from inside the window procedure.
//      Proved by Conformance.InputArrivesInItsOwnOrder.
//  [X] Window: one window (sim_loop.cpp); outer size recorded, client size configured.
//      Proved by Conformance.NewWindowIsPaintedWholeAndStartsBlack,
//      Conformance.DestroyDeliversDestroyAtOnceAndQuitEndsTheLoop; screenSize, windowRect,
//      moveWindow: tests/scenario.
//  [X] Painting: exact pixels for copies and lines (sim_paint.cpp); every text logged, and drawn as
//      solid cells when configured.
//      Proved by Drawing.SurfaceCopyLandsInEachRectangleOfTheRegionOnly,
//      Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle.
//  [X] Resources: fonts and pens as records, pictures as pixel arrays, the menu's enabled and
//      checked flags.
//      Proved by Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle,
//      Conformance.MenuCheckMarkShowsWhatTheCoreSetAndChoosingLeavesIt; pictures: tests/scenario.
//  [X] Time: virtual milliseconds; calendar time from the configuration.
//      Proved by QuietTimer.ClearedItTicksAtTheNextPointOfItsGrid,
//      Conformance.AfterABusyTickInputThenPaintThenOneLateTick.
//  [X] Boxes and sound: scripted answers and a box log; beeps counted.
//      Proved by Conformance.BoxRunsTimersAndPaintsDropsInputAndAnswers; beeps: tests/scenario.
//  [X] Process: named guards in memory; the configured program path; the records file through
//      src/platform/ini in a folder of its own.
//      No conformance test; tests/records, tests/scenario.
// Missing features:
//  [ ] Glyphs: drawText is logged (with SimConfig::textCells each byte is a solid cell, for
//      checking where text lands).
//  [ ] A real window or box, or a box covering the window (a test calls simUncover for that).
//  [ ] A real clock: time moves only when a driving call says so.
//
// Files: sim.cpp (this: state, set-up, resources, process, reading back),
// sim_loop.cpp (window, invalidation, timers, the loop, input, boxes),
// sim_paint.cpp (paint contexts, copies, pens and lines, text log).
#include <platform/ini/ini.h>
#include <platform/sim/sim_internal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

SimState sim;

namespace {

// The records file the game uses; simRecordsPath names it before the first access.
constexpr const char* defaultRecordsFile = "myscore.ini";

void removeTempDir() {
    if (sim.tempDir.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(sim.tempDir, ignored);
    sim.tempDir.clear();
}

std::string recordsPath(const char* fileName) {
    return sim.config.recordsDir + "/" + fileName;
}

} // namespace

// ---- Set-up ----

void simReset(const SimConfig& config) {
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) {
        std::atexit(removeTempDir);
        cleanupRegistered = true;
    }
    removeTempDir();
    sim = SimState{};
    sim.config = config;
    if (sim.config.recordsDir.empty()) {
        namespace fs = std::filesystem;
        std::random_device random;
        std::error_code ec;
        fs::path folder;
        for (int attempt = 0; attempt < 100 && sim.tempDir.empty(); ++attempt) {
            folder = fs::temp_directory_path(ec) / ("kelmora-sim-" + std::to_string(random()));
            if (!ec && fs::create_directory(folder, ec)) sim.tempDir = folder.generic_string();
        }
        if (sim.tempDir.empty()) {
            std::fprintf(stderr, "sim: cannot make a temp folder for the records\n");
            std::abort();
        }
        sim.config.recordsDir = sim.tempDir;
    }
}

uint32_t simPictureColour(const char* name) {
    uint32_t hash = 2166136261u; // FNV-1a
    for (const char* c = name; *c; ++c)
        hash = (hash ^ uint8_t(*c)) * 16777619u;
    return (hash & 0xFFFFFF) | 0x404040;
}

void simSetPicture(const char* name, std::vector<uint32_t> pixels, int width, int height) {
    if (width < 0 || height < 0 || pixels.size() != size_t(width) * size_t(height)) {
        std::fprintf(stderr, "sim: picture %s: %zu pixels for %d by %d\n", name, pixels.size(),
                     width, height);
        std::abort();
    }
    sim.missingPictures.erase(name);
    PlatformSurface& picture = sim.pictures[name];
    picture = PlatformSurface{name, width, height, std::move(pixels), false};
    for (const auto& surface : sim.surfaces) // surfaces already loaded show it too
        if (surface->name == name && !surface->released) *surface = picture;
}

void simSetPictureMissing(const char* name) {
    sim.pictures.erase(name);
    sim.missingPictures.insert(name);
}

void simHoldGuard(const char* name) {
    sim.heldNames.insert(name);
}
void simFailNextKillTimer(uint32_t id) {
    sim.failKillTimer.insert(id);
}
void simFailNextSetTimer(uint32_t id) {
    sim.failSetTimer.insert(id);
}
void simFailNextWindow() {
    sim.failWindow = true;
}
void simQueueBoxAnswer(int answer, uint32_t upMs) {
    sim.boxScript.push_back({answer, upMs});
}

void simAnswerOpenBox() {
    if (sim.boxDepth > 0) sim.answerOpenBox = true;
}

// ---- Resources ----

Font createFont(int height, int width, int weight, int charset, const char* face) {
    sim.calls.push_back("createFont " + std::to_string(height));
    sim.fonts.push_back(std::make_unique<PlatformFont>(
        PlatformFont{{height, width, weight, charset, face ? face : "", false}}));
    return sim.fonts.back().get();
}

void deleteFont(Font font) {
    sim.calls.push_back("deleteFont " + (font ? std::to_string(font->info.height) : "null"));
    if (font) font->info.deleted = true;
}

Surface loadPicture(Instance, const char* name) {
    sim.calls.push_back(std::string("loadPicture ") + name);
    if (sim.missingPictures.count(name)) return nullptr;
    auto set = sim.pictures.find(name);
    if (set != sim.pictures.end()) {
        sim.surfaces.push_back(std::make_unique<PlatformSurface>(set->second));
    } else {
        uint32_t colour = simPictureColour(name);
        sim.surfaces.push_back(std::make_unique<PlatformSurface>(
            PlatformSurface{name, 640, 480, std::vector<uint32_t>(640 * 480, colour), false}));
    }
    return sim.surfaces.back().get();
}

void releasePicture(Surface surface) {
    sim.calls.push_back("releasePicture " + (surface ? surface->name : std::string("null")));
    if (surface) surface->released = true;
}

Menu windowMenu(Window window) {
    return sim.alive && window == &sim.windowObject ? &sim.menuObject : nullptr;
}

void enableMenuItem(Menu menu, uint16_t command, bool enabled) {
    if (menu != &sim.menuObject) return;
    for (SimMenuItem& item : sim.menuItems)
        if (item.command == command) item.enabled = enabled;
}

void checkMenuItem(Menu menu, uint16_t command, bool checked) {
    if (menu != &sim.menuObject) return;
    for (SimMenuItem& item : sim.menuItems)
        if (item.command == command) item.checked = checked;
}

void drawMenuBar(Window window) {
    if (sim.alive && window == &sim.windowObject) ++sim.menuBarDraws;
}

void beep() {
    ++sim.beeps;
}

// ---- Process ----

Instance moduleInstance() {
    return &sim.instanceObject;
}

uint16_t registerWindowClass(const WindowClass& windowClass) {
    sim.calls.push_back("registerWindowClass");
    sim.classRegistered = true;
    sim.className = windowClass.className;
    sim.proc = windowClass.procedure;
    sim.menuItems.clear();
    for (int i = 0; i < windowClass.menuCount; ++i) {
        const MenuEntry& entry = windowClass.menu[i];
        if (entry.kind == MenuItem || entry.kind == MenuBarCommand)
            sim.menuItems.push_back({entry.command, true, false});
    }
    return 1;
}

InstanceGuard takeInstanceGuard(const char* name, bool* alreadyExists) {
    sim.calls.push_back(std::string("takeInstanceGuard ") + name);
    *alreadyExists = sim.heldNames.count(name) > 0;
    sim.heldNames.insert(name);
    sim.guards.push_back(std::make_unique<PlatformGuard>(PlatformGuard{name, false}));
    return sim.guards.back().get();
}

void releaseInstanceGuard(InstanceGuard guard) {
    sim.calls.push_back("releaseInstanceGuard");
    if (!guard || guard->released) return;
    guard->released = true;
    sim.heldNames.erase(sim.heldNames.find(guard->name));
}

int programPath(char* buffer, int capacity) {
    const std::string& path = sim.config.programPath;
    if (path.empty() || path.size() + 1 > size_t(capacity)) return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return int(path.size());
}

char pathSeparator() {
    return sim.config.pathSeparator;
}

void screenSize(int* width, int* height) {
    *width = sim.config.screenWidth;
    *height = sim.config.screenHeight;
}

void readProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                       int capacity, const char* fileName) {
    sim.calls.push_back(std::string("readProfile ") + section + " " + key);
    sim.lastRecordsFile = fileName;
    if (capacity <= 0) return;
    iniRead(recordsPath(fileName).c_str(), section, key, fallback, buffer, capacity);
}

bool writeProfileString(const char* section, const char* key, const char* value,
                        const char* fileName, char* failure, int failureCapacity) {
    sim.calls.push_back(std::string("writeProfile ") + section + " " + key + "=" + value);
    sim.lastRecordsFile = fileName;
    std::string path = recordsPath(fileName);
    char error[256] = {};
    if (iniWrite(path.c_str(), section, key, value, error, sizeof error)) return true;
    sim.errors.push_back(path + ": " + error);
    if (failure && failureCapacity > 0)
        std::snprintf(failure, size_t(failureCapacity), "%s", sim.errors.back().c_str());
    return false;
}

// ---- Reading back ----

uint32_t simNow() {
    return sim.config.startMs + uint32_t(sim.elapsed);
}
uint32_t systemMs() {
    return simNow();
}
int64_t calendarSeconds() {
    return sim.config.calendarSeconds + int64_t(sim.elapsed / 1000);
}
bool simDispatching() {
    return sim.dispatchDepth > 0;
}
Window simWindow() {
    return sim.alive ? &sim.windowObject : nullptr;
}
const std::vector<SimText>& simTexts() {
    return sim.texts;
}
void simClearTexts() {
    sim.texts.clear();
}
void simForgetLogs() {
    std::vector<SimText>().swap(sim.texts);
    std::vector<SimBox>().swap(sim.boxes);
    std::vector<std::string>().swap(sim.calls);
    std::vector<std::string>().swap(sim.errors);
    std::erase_if(sim.pens, [](const std::unique_ptr<PlatformPen>& pen) { return pen->deleted; });
    sim.pens.shrink_to_fit();
}
const std::vector<SimBox>& simBoxes() {
    return sim.boxes;
}
int simBeeps() {
    return sim.beeps;
}
int simPaints() {
    return sim.paints;
}
std::vector<Rect> simPendingRegion() {
    return sim.region.rects;
}
bool simMinimised() {
    return sim.minimised;
}
bool simQuitPosted() {
    return sim.quitPosted;
}
int simQuitCode() {
    return sim.quitCode;
}
bool simTimerRunning(uint32_t id) {
    return findTimer(sim.timers, id) != nullptr;
}
int simMenuBarDraws() {
    return sim.menuBarDraws;
}
Rect simWindowRect() {
    return sim.outer;
}
const std::vector<std::string>& simCalls() {
    return sim.calls;
}
const std::vector<std::string>& simErrors() {
    return sim.errors;
}

bool simTimerQuiet(uint32_t id) {
    ModelTimer* timer = findTimer(sim.timers, id);
    return timer && timer->quiet;
}
int simQuietTicks() {
    return sim.quietTicks;
}

uint32_t simTimerPeriod(uint32_t id) {
    ModelTimer* timer = findTimer(sim.timers, id);
    return timer ? uint32_t(timer->period) : 0;
}

SimFont simFontOf(Font font) {
    return font ? font->info : SimFont{};
}

int simLiveFonts() {
    int live = 0;
    for (const auto& font : sim.fonts)
        live += !font->info.deleted;
    return live;
}

int simLivePictures() {
    int live = 0;
    for (const auto& surface : sim.surfaces)
        live += !surface->released;
    return live;
}

int simLivePens() {
    int live = 0;
    for (const auto& pen : sim.pens)
        live += !pen->deleted;
    return live;
}

bool simMenuEnabled(uint16_t command) {
    for (const SimMenuItem& item : sim.menuItems)
        if (item.command == command) return item.enabled;
    return false;
}

bool simMenuChecked(uint16_t command) {
    for (const SimMenuItem& item : sim.menuItems)
        if (item.command == command) return item.checked;
    return false;
}

std::string simRecordsPath() {
    return recordsPath(sim.lastRecordsFile.empty() ? defaultRecordsFile
                                                   : sim.lastRecordsFile.c_str());
}
