// The simulated platform's test-driving API. Tests and benchmarks reset it, boot
// the core on it, feed it events and virtual time, and read back what the core did.
// Every input call delivers its event, then pumps the loop at the current virtual
// time (pending paints, then due timers); no time passes unless a call says so.
// Input is taken only from the driver: calls made from inside the window procedure
// (a box's loop included) are dropped, and so are calls after the window is gone.
#pragma once

#include <platform/platform.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SimConfig {
    uint32_t startMs = 5000000; // systemMs() at reset
    int64_t calendarSeconds = 1700000000;
    int screenWidth = 1920, screenHeight = 1080;
    int clientWidth = clientAreaWidth, clientHeight = clientAreaHeight; // 634 by 434
    std::string recordsDir; // folder for the records file; empty: a fresh temp folder
    std::string programPath = "C:\\games\\typing.exe";
    char pathSeparator = '\\';
    // drawText also paints: each byte a solid cell in the text colour, the font's
    // width (half its height when 0) by its height, clipped to the rectangle and the
    // region. Off, texts are only logged and the framebuffer holds pictures and lines.
    bool textCells = false;
};

struct SimText {            // one drawText call
    std::string text;       // the CP932 bytes as drawn
    Rect rc;                // the rectangle passed
    Font font;              // the font selected then (null if none)
    Colour colour;          // the text colour then
    uint32_t flags;         // DrawLeft or DrawCenter
    bool transparent;       // background mode was transparent
    std::vector<Rect> clip; // the update region it was clipped to
    uint32_t atMs;          // virtual time of the draw
};

struct SimBox {                // one messageBox call
    std::string text, caption; // CP932
    uint32_t style;
    bool owned;    // had an owner window
    int answer;    // what it returned
    uint32_t atMs; // when it opened
};

struct SimFont { // one createFont call
    int height, width, weight, charset;
    std::string face;
    bool deleted;
};

// ---- Set-up ----
void simReset(const SimConfig& config = {});
// The picture a resource name loads: width*height pixels 0x00RRGGBB, row 0 at the top.
// Unset names load a solid 640 by 480 picture of simPictureColour(name). Surfaces
// already loaded from the name change too, so a test may set it after boot.
void simSetPicture(const char* name, std::vector<uint32_t> pixels, int width = 640,
                   int height = 480);
void simSetPictureMissing(const char* name); // loadPicture gives null
void simHoldGuard(const char* name);         // another copy holds this name
void simFailNextKillTimer(uint32_t id);      // the next killTimer of id fails
void simFailNextSetTimer(uint32_t id);       // the next setTimer of id fails
void simFailNextWindow();                    // the next createWindow makes none
// The colour of an unset picture: FNV-1a of the name, low 24 bits, OR 0x404040.
uint32_t simPictureColour(const char* name);
// Answers of the next boxes, in order, each staying up upMs of virtual time (its
// nested loop runs timers and paints meanwhile). Unscripted boxes answer No (Yes/No)
// or Ok at once. AnswerNone means the box could not be shown.
void simQueueBoxAnswer(int answer, uint32_t upMs = 0);
// The innermost box up now is answered at once (from a tick inside its loop), before
// its upMs are over: a user who answers as soon as something is seen.
void simAnswerOpenBox();

// ---- Driving ----
// Events go to the procedure of the registered window class, as on every backend.
// (runMessageLoop, for programMain: runs from timer to timer until postQuit and
// returns its code; -1 when nothing can arrive any more or after a virtual hour.)
void simChar(uint32_t code);    // one character event
void simType(const char* text); // one character event per byte
// A key pressed while the machine is busy: queued, delivered by the main loop ahead
// of paints and timers (held while a box is up; posted during a box, dropped). May
// be called from inside the window procedure, unlike the other input calls.
void simPostChar(uint32_t code);
// Once, right after the next tick of timer id is handled, before anything else is
// delivered: run hook (e.g. to post input between a tick and its paint).
void simAfterTick(uint32_t id, std::function<void()> hook);
void simLeftClick();
void simRightClick();
void simCommand(uint16_t id); // a menu item chosen
void simCloseButton();        // the caption's close button
void simOpenMenu();           // a drop-down about to open (runs the enabling rules)
void simAdvance(uint32_t ms); // run the loop for ms of virtual time
void simStall(uint32_t ms);   // time passes with nothing dispatched (busy machine)
// No paints while minimised; restoring makes the whole client invalid, erased.
void simMinimise();
void simRestore();
void simUncover(); // another window moved away: whole area invalid, erased
void simPump();    // deliver what is pending now: posted input, paints, due timers

// ---- Reading back ----
uint32_t simNow();
bool simDispatching(); // a call of the window procedure is under way
Window simWindow();    // null before boot and after destroy
const std::vector<SimText>& simTexts();
void simClearTexts();
// For long runs (the soak): lets go of what is kept only to be read back, the logs of
// texts, boxes, calls and errors and the records of deleted pens (whose handles then
// dangle); everything the core still holds stays valid.
void simForgetLogs();
const std::vector<SimBox>& simBoxes();
int simBeeps();
uint32_t simPixel(int x, int y);               // framebuffer, 0x00RRGGBB; 0xFFFFFFFF outside it
const std::vector<uint32_t>& simFramebuffer(); // row by row, clientWidth wide
int simPaints();                               // MsgPaint deliveries so far
std::vector<Rect> simPendingRegion();
bool simMinimised();
bool simQuitPosted();
int simQuitCode();
bool simTimerRunning(uint32_t id);
uint32_t simTimerPeriod(uint32_t id);
bool simTimerQuiet(uint32_t id); // quietTimer's hint is set on the running timer id
int simQuietTicks();             // ticks of quiet timers not delivered, so far
SimFont simFontOf(Font font);
int simLiveFonts();
int simLivePictures();
int simLivePens();
bool simMenuEnabled(uint16_t command);
bool simMenuChecked(uint16_t command);
int simMenuBarDraws();
Rect simWindowRect();
// Ordered log of lifecycle calls: "registerWindowClass", "createWindow",
// "showWindow <cmd>", "moveWindow <x> <y> <w> <h>", "destroyWindow", "postQuit <code>",
// "createFont <height>", "deleteFont <height>", "loadPicture <name>",
// "releasePicture <name>" (null handles: "null"), "setTimer <id>", "killTimer <id>",
// "quietTimer <id> <1|0>",
// "messageBox <caption bytes>", "readProfile <section> <key>",
// "writeProfile <section> <key>=<value>", "takeInstanceGuard <name>",
// "releaseInstanceGuard". Every call is logged, whether it succeeds or not.
const std::vector<std::string>& simCalls();
const std::vector<std::string>& simErrors(); // standard error's lines, kept here unprinted
std::string simRecordsPath();                // full path of the records file
