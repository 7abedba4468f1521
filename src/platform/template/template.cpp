// Template backend: every service of platform.h as a stub, the start of a new port.
//
// To port the game: copy this folder, rename the file, fill each stub (its comment says
// what it must do and which test of tests/conformance checks it), add a driver for
// the suite (tests/conformance/conformance.h) and a build target, then run the suite.
// Built with the core in every Linux build (kelmora-template), so it keeps up with the
// contract.
// Implements: main and every service, with safe defaults: no window can be made
// (createWindow says so on standard error), so the program leaves with exit code 1.
// Cannot: anything a player would see.
// Depends on: the core's programMain, the C++ standard library.
//
// Implemented features:
//  [X] The program entry: main calls programMain and returns its exit code.
// Missing features (the stubs name the tests that prove each once it is written):
//  [ ] Rules 1 to 7 (Conformance.*, QuietTimer.*).
//  [ ] Events in: the class's procedure for every event, MsgChar by the contract's key table.
//  [ ] Window, painting, resources, time, boxes and sound, process.
#include <platform/platform.h>

#include <cstdio>

// The pointees of the contract's handles: whatever the platform needs for each.
struct PlatformInstance {};

namespace {

// The backend's one state record.
struct TemplateState {
    PlatformInstance instance;
    WindowClass windowClass = {};
    int quitCode = 0;
};
TemplateState state;

} // namespace

// ---- Start-up and the window ----

// Must: the running program's module, handed back to loadPicture. No test.
Instance moduleInstance() {
    return &state.instance;
}

// Must: keep the class for createWindow: its procedure (every event of the window goes
// to it), its menu table, its icon.
// Checked by every conformance test's set-up (Conformance.NewWindowIsPaintedWholeAndStartsBlack).
uint16_t registerWindowClass(const WindowClass& windowClass) {
    state.windowClass = windowClass;
    return 1;
}

// Must: make the window (client area clientAreaWidth by clientAreaHeight for 640 by 480),
// its menu bar from the class's table, all invalid and to be erased black; send
// MsgCreate before returning. Conformance.NewWindowIsPaintedWholeAndStartsBlack.
Window createWindow(const char*, const char*, int, int) {
    std::fprintf(stderr, "kelmora-template: cannot make the window: not written yet\n");
    return nullptr;
}

// Must: show the window as ShowNormal or ShowMinimised says (rule 4 while minimised).
// Conformance.NewWindowIsPaintedWholeAndStartsBlack,
// Conformance.MinimisedGetsNoPaintsAndRestoringRepaintsAllErased.
void showWindow(Window, int) {}

// Must: deliver the first paint now if the window is visible.
// Conformance.NewWindowIsPaintedWholeAndStartsBlack.
void updateWindow(Window) {}

// Must: run the loop by rule 1 (input, then a paint, then one tick of the most overdue
// timer) until postQuit; return its code. Conformance.AfterABusyTickInputThenPaintThenOneLateTick,
// Conformance.InputArrivesInItsOwnOrder,
// Conformance.DestroyDeliversDestroyAtOnceAndQuitEndsTheLoop.
int runMessageLoop() {
    return state.quitCode;
}

// Must: send MsgDestroy before returning; the window is gone afterwards (rule 6).
// Conformance.DestroyDeliversDestroyAtOnceAndQuitEndsTheLoop.
void destroyWindow(Window) {}

// Must: false once destroyWindow has run.
// Conformance.DestroyDeliversDestroyAtOnceAndQuitEndsTheLoop.
bool windowExists(Window) {
    return false;
}

// Must: end runMessageLoop with this code once the handler returns.
// Conformance.CloseButtonByDefaultDestroysAndEndsTheLoop.
void postQuit(int exitCode) {
    state.quitCode = exitCode;
}

// Must: merge rc (null: the whole client area) into the update region, with erase if
// asked; draw nothing now (rules 1 and 2).
// Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion.
void invalidate(Window, const Rect*, bool) {}

// Must: the primary screen's size, for centring. No conformance test.
void screenSize(int* width, int* height) {
    *width = 0;
    *height = 0;
}

// Must: the window's outer rectangle on the screen. No conformance test.
Rect windowRect(Window) {
    return Rect{0, 0, 0, 0};
}

// Must: move the window's outer rectangle. No conformance test.
void moveWindow(Window, int, int, int, int, bool) {}

// ---- Painting ----

// Must: validate the update region, give its bounding box, clip every drawing to the
// region itself; a fresh context each time.
// Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion,
// Conformance.UnvalidatedPaintIsDeliveredAgainUntilValidated.
PaintDc beginPaint(Window, Rect* rcPaint) {
    *rcPaint = Rect{0, 0, 0, 0};
    return nullptr;
}

// Must: show what the paint drew. Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion.
void endPaint(Window, PaintDc) {}

// Must: copy from the picture (null: black), clipped to the region.
// Drawing.SurfaceCopyLandsInEachRectangleOfTheRegionOnly.
void copySurface(PaintDc, int, int, int, int, Surface, int, int) {}

// Must: select the font, return the one before (null at the start of a paint).
// Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion.
Font selectFont(PaintDc, Font) {
    return nullptr;
}

// Must: the colour of drawText. Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle.
void setTextColour(PaintDc, Colour) {}

// Must: transparent text background; return the mode to restore.
// Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle.
int setTransparentMode(PaintDc) {
    return 0;
}

// Must: put that mode back. Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle.
void restoreMode(PaintDc, int) {}

// Must: CP932 text, top-aligned, left or centred line by line, one cell height a line,
// clipped to rc and the region. Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle.
void drawText(PaintDc, const char*, const Rect&, uint32_t) {}

// Must: a solid one-pixel pen (the conformance probe paints with them).
// Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion.
Pen makePen(Colour) {
    return nullptr;
}

// Must: select the pen, return the one before (null at the start of a paint).
// Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion.
Pen selectPen(PaintDc, Pen) {
    return nullptr;
}

// Must: free the pen. Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion.
void deletePen(Pen) {}

// Must: a line up to but excluding its end, clipped to the region.
// Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion.
void drawLine(PaintDc, int, int, int, int) {}

// ---- Resources ----

// Must: a font of that cell height, the MS faces mapped to installed Japanese ones.
// Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle.
Font createFont(int, int, int, int, const char*) {
    return nullptr;
}

// Must: free the font. Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle.
void deleteFont(Font) {}

// Must: the picture res/<name>.bmp (lower case) in a surface; null when missing.
// No conformance test.
Surface loadPicture(Instance, const char*) {
    return nullptr;
}

// Must: free the picture. No conformance test.
void releasePicture(Surface) {}

// Must: the window's menu bar. Conformance.MenuCheckMarkShowsWhatTheCoreSetAndChoosingLeavesIt.
Menu windowMenu(Window) {
    return nullptr;
}

// Must: enable or gray the item. No conformance test.
void enableMenuItem(Menu, uint16_t, bool) {}

// Must: show or clear the item's check mark.
// Conformance.MenuCheckMarkShowsWhatTheCoreSetAndChoosingLeavesIt.
void checkMenuItem(Menu, uint16_t, bool) {}

// Must: show the bar's new state. No conformance test.
void drawMenuBar(Window) {}

// ---- Time ----

// Must: a periodic MsgTimer (periods below minTimerPeriodMs raised), restarted when
// running; non-zero on success. Conformance.AfterABusyTickInputThenPaintThenOneLateTick.
uint32_t setTimer(Window, uint32_t, uint32_t) {
    return 0;
}

// Must: stop it; false when no such timer ran.
// Conformance.AfterABusyTickInputThenPaintThenOneLateTick.
bool killTimer(Window, uint32_t) {
    return false;
}

// May: skip a quiet timer's ticks, keeping its grid (rule 7; an empty body is correct).
// QuietTimer.ClearedItTicksAtTheNextPointOfItsGrid, QuietTimer.ItIsKilledAndRestartedAsARunningOne.
void quietTimer(Window, uint32_t, bool) {}

// Must: milliseconds since the system started. QuietTimer.ClearedItTicksAtTheNextPointOfItsGrid.
uint32_t systemMs() {
    return 0;
}

// Must: calendar time in whole seconds. No conformance test.
int64_t calendarSeconds() {
    return 0;
}

// ---- Boxes and sound ----

// Must: a modal box running rule 5; Return the default button, Esc No (or OK).
// Conformance.BoxRunsTimersAndPaintsDropsInputAndAnswers,
// Conformance.BoxInsideABoxAnswersInnerFirst.
int messageBox(Window, const char*, const char*, uint32_t) {
    return AnswerNone;
}

// Must: the error sound, without waiting. No conformance test.
void beep() {}

// ---- Process ----

// Must: take the system-wide name, say whether another copy holds it. No conformance test.
InstanceGuard takeInstanceGuard(const char*, bool* alreadyExists) {
    *alreadyExists = false;
    return nullptr;
}

// Must: let the name go. No conformance test.
void releaseInstanceGuard(InstanceGuard) {}

// Must: the program's full path; 0 when unknown. No conformance test.
int programPath(char*, int) {
    return 0;
}

// Must: the separator of programPath. No conformance test.
char pathSeparator() {
    return '/';
}

// Must: the key's value from the records file in the user's data folder (src/platform/ini
// reads it), else fallback. No conformance test.
void readProfileString(const char*, const char*, const char* fallback, char* buffer, int capacity,
                       const char*) {
    if (capacity <= 0) return;
    std::snprintf(buffer, size_t(capacity), "%s", fallback ? fallback : "");
}

// Must: write it atomically (src/platform/ini does); on failure one line in failure and
// on standard error. No conformance test.
bool writeProfileString(const char*, const char*, const char*, const char* fileName, char* failure,
                        int failureCapacity) {
    char line[256];
    std::snprintf(line, sizeof line, "%s: no records file on this backend yet",
                  fileName ? fileName : "");
    std::fprintf(stderr, "kelmora-template: %s\n", line);
    if (failure && failureCapacity > 0) std::snprintf(failure, size_t(failureCapacity), "%s", line);
    return false;
}

// Must: validate an unanswered paint, destroy the window on MsgClose, 0 for the rest.
// Conformance.CloseButtonByDefaultDestroysAndEndsTheLoop. src/platform/model has it
// written once (with the region, the timer table and the paint state): a port that links
// kelmora-model drops this stub, as the Qt, browser and simulated backends do.
int32_t defaultWindowProc(Window window, uint32_t message, uintptr_t, intptr_t) {
    Rect rc{};
    if (message == MsgPaint) endPaint(window, beginPaint(window, &rc));
    if (message == MsgClose) destroyWindow(window);
    return 0;
}

int main() {
    return programMain(ShowNormal);
}
