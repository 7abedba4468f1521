// The platform contract: everything the core may ask of the machine, and the one
// entry through which the machine's events reach the core.
//
// The core (src/app, src/game, src/view, src/records, src/layout, src/state) includes
// this header and the standard library, nothing else. Exactly one backend (qt, win32,
// web or sim) implements every function declared under "Services" and calls the
// window class's procedure for every event; the core calls nothing of a backend's own.
// Texts crossing this line are NUL-terminated CP932 bytes; a backend converts them
// to its own encoding at its edge.
//
// Units: every coordinate and size is a pixel of the 640 by 480 layout (96 dpi).
// A backend on a scaled screen scales the whole window itself (Qt: the device pixel
// ratio; Win32: the system scales a window that declares no DPI awareness), so the
// core never sees the real density.
//
// Proof: the suite in tests/conformance runs the rules below, the drawing services
// and the menu's check marks on every backend. A backend joins it with one driver
// file (the functions tests/conformance/conformance.h declares: set-up and reset,
// keys, clicks, commands, the close button, time passing, a stall, minimising,
// answering boxes, reading pixels, as 0x00RRGGBB, and check marks) and one line in
// tests/conformance/CMakeLists.txt (a backend built by a toolchain of its own, as
// the browser's, has a cmake file of its own: cmake/web-conformance.cmake). A new
// backend starts from the stubs of src/platform/template/template.cpp; each backend's
// entry file opens with its checklist of the rules and service groups, each naming
// the test that proves it. What a backend without Windows needs of the Windows
// message model (the update region, the timer table and its grid, the loop's order,
// the paint context's state, defaultWindowProc) is written once in
// src/platform/model; Win32 has the system's own.
//
// Rules every backend keeps, because the game's rules depend on them:
//  1. Input is delivered before a paint, a paint before a timer tick. A paint is
//     delivered only when no input waits; repaint requests merge into one pending
//     update region; a timer that fell behind ticks once, not once per missed period.
//  2. A paint is clipped to the update region; what the window showed elsewhere
//     stays. A new or restored window starts erased to black.
//  3. A paint that returns without beginPaint leaves the region pending, and the
//     paint is delivered again as soon as no input waits.
//  4. No paints while the window is minimised; restoring invalidates the whole
//     client area with erase.
//  5. messageBox runs a nested loop: timer ticks and paints of the main window go on,
//     its input is held off (dropped), and the answer is returned.
//  6. destroyWindow delivers MsgDestroy before it returns; postQuit ends the loop.
//  7. A timer made quiet (quietTimer) keeps its period grid: once the hint is
//     cleared, its next tick comes at the next point of that grid, as if it had
//     ticked all along. Honouring the hint at all is optional.
#pragma once

#include <cstdint>

// ---- Handles (opaque to the core; each backend defines the pointee) ----
struct PlatformWindow;
struct PlatformFont;
struct PlatformSurface;
struct PlatformPaint;
struct PlatformPen;
struct PlatformMenu;
struct PlatformGuard;
struct PlatformInstance;
using Instance = PlatformInstance*; // the running program's module
using Window = PlatformWindow*;
using Font = PlatformFont*;
using Surface = PlatformSurface*; // a memory surface holding one loaded picture
using PaintDc = PlatformPaint*;   // valid between beginPaint and endPaint
using Pen = PlatformPen*;
using Menu = PlatformMenu*;
using InstanceGuard = PlatformGuard*;

struct Rect {
    int32_t left, top, right, bottom; // right and bottom exclusive
};

// The client area: createWindow's outer size less what a fixed-frame Windows window
// with a caption and a one-row menu bar keeps for itself, whatever the backend's own
// frame and bar measure. The game asks for a 640 by 480 window, so its client area is
// clientAreaWidth by clientAreaHeight, 634 by 434. Win32 alone leaves it to the
// system's frame metrics, which may differ (Wine leaves 634 by 436); the core draws
// in the 640 by 480 layout either way, clipped at the client area's edge.
constexpr int nonClientWidth = 6;
constexpr int nonClientHeight = 46;
constexpr int clientAreaWidth = 640 - nonClientWidth;
constexpr int clientAreaHeight = 480 - nonClientHeight;

using Colour = uint32_t; // 0x00BBGGRR: red in the low byte
constexpr Colour makeColour(int r, int g, int b) {
    return Colour(r) | Colour(g) << 8 | Colour(b) << 16;
}

// ---- Events in ----
// The core's own codes; a backend maps its platform's events onto them. Parameters
// the game does not read are still given as stated, so every backend sends the same.
enum Message : uint32_t {
    MsgCreate = 1, // window made, not yet shown; sent from inside createWindow; 0, 0
    MsgDestroy,    // window going away; sent from inside destroyWindow; 0, 0
    MsgPaint,      // update region not empty and no input waits; 0, 0
    MsgClose,      // close button, system menu, Alt+F4; 0, 0
    // wParam: one byte 1..255, what Windows' WM_CHAR gives an ANSI window on a
    // Japanese (code page 932) system: ASCII as typed (Enter 13, Esc 27, Ctrl+A 1...);
    // any other character as its CP932 bytes, lead byte first, one MsgChar each; a
    // character that CP932 cannot hold sends nothing. A wide-character (UTF-16)
    // window converts first, surrogate pairs joined. lParam: Windows' key flags
    // (bits 0-15 repeat count, bit 30 key was down); unused by the game.
    // Keys, whatever the keyboard layout or input method state: a letter, digit or
    // sign gives what it types (Shift applied); Enter and keypad Enter 13, Esc 27,
    // Backspace 8, Tab and Shift+Tab 9, Space 32, Ctrl+A..Ctrl+Z 1..26, Ctrl+[ 27; a
    // held key repeats its character (bit 30 set). Nothing for Delete, arrows,
    // function keys, a modifier alone, a release, or any key with Alt (the menu's
    // mnemonics). The reference is the Qt backend's qtCharCodes and its table test
    // (tests/qt/input_test.cpp, KeyTable.KeysGiveTheCharactersWindowsSends).
    MsgChar,
    // wParam: Windows' MK_ flags of the moment (1 left, 2 right, 4 Shift, 8 Ctrl,
    // 0x10 middle); lParam: client x in the low 16 bits, y in the next 16 (signed).
    // The game reads neither.
    MsgLButtonDown,
    MsgRButtonDown,
    MsgCommand, // wParam: low 16 bits the menu command id, high 16 bits 0; lParam 0
    MsgTimer,   // wParam: the timer id; lParam 0
    // A drop-down of the bar (or the system menu) is about to open. wParam: the
    // backend's handle of that drop-down (opaque, may be 0); lParam: its position on
    // the bar from 0, plus 1 << 16 for the system menu. The game reads neither.
    MsgInitMenuPopup,
};

// A window procedure, as Windows' WNDPROC: the handler of every event of a window,
// given to the backend in the window's class (WindowClass::procedure). The backend
// calls it on the loop's thread with the message and its parameters as stated above;
// the result is the message's answer (0 for everything the game handles), and what a
// procedure does not handle it passes to defaultWindowProc.
using WindowProc = int32_t (*)(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// How the window starts, the show command programMain passes on to showWindow.
// A backend's entry maps its platform's start state to one of these (Win32: the
// minimised show commands to ShowMinimised, all others to ShowNormal; X: -iconic).
enum ShowCommand : int { ShowNormal = 0, ShowMinimised = 1 };

// The backend's program entry (main, WinMain, the page's start) calls this once,
// after its own set-up, and returns what it returns as the process exit code.
// It runs the whole program: the single-instance guard, the window, the message
// loop (runMessageLoop) and the guard's release; 0 after a normal close and after
// the second-copy warning.
int programMain(int showCommand);

// ---- Services out ----

// Start-up, first thing: the running program's module handle, which the core passes
// only to loadPicture.
Instance moduleInstance();

// Window class and window.
// The menu bar as rows in order: a MenuDropDown puts a drop-down on the bar, and the
// MenuItem and MenuSeparator rows after it fill it, up to the next MenuDropDown or
// MenuBarCommand; a MenuBarCommand is a command on the bar itself, with no
// drop-down (choosing it sends MsgCommand at once). Rows before the first
// drop-down that are not bar commands are ignored.
enum MenuKind : uint8_t { MenuDropDown, MenuItem, MenuSeparator, MenuBarCommand };
struct MenuEntry {
    MenuKind kind;
    const char* text; // CP932, Windows-style '&' before the mnemonic letter
    uint16_t command; // command id for items and bar commands, else 0
};
struct WindowClass {
    // The class's window procedure (Windows' lpfnWndProc), never null. The core's
    // start-up gives its own; a backend's test gives a probe. registerWindowClass keeps
    // it, and from createWindow's MsgCreate on the backend calls it for every event of
    // the class's window, from its loop, a box's loop and the services that send at
    // once (createWindow, destroyWindow, updateWindow). Beside programMain it is the
    // core's only way in: a backend never names the core's procedure.
    WindowProc procedure;
    const char* className; // CP932
    const char* iconName;  // icon group resource, e.g. "MYICON"
    const MenuEntry* menu; // the menu bar every window of the class gets
    int menuCount;
};
// Program start-up (once): record the class and its procedure. Returns non-zero on
// success; on failure the backend reports why where its users can find it (standard
// error; on Windows also the debugger's output), and the program leaves with a
// non-zero code.
uint16_t registerWindowClass(const WindowClass& windowClass);
// Program start-up (once): make the main window of the registered class, outer size
// width by height, fixed size, caption, system menu and minimise box only. Sends
// MsgCreate before it returns. Returns null when no window can be made, having
// reported why as registerWindowClass does.
Window createWindow(const char* className, const char* title, int width, int height);
// Start-up, after createWindow: show the window as showCommand (a ShowCommand) says;
// the backend maps it back to its platform's own.
void showWindow(Window window, int showCommand);
// Start-up, after showWindow: deliver the first paint now if the window is visible.
void updateWindow(Window window);
// Start-up, last: run the message loop until postQuit; returns the quit code.
int runMessageLoop();
// Close confirmed: sends MsgDestroy before it returns; the window is gone afterwards.
void destroyWindow(Window window);
// Esc handler, after a synchronous close: false once destroyWindow has run.
bool windowExists(Window window);
// MsgDestroy handler: ends runMessageLoop with this code once the handler returns.
void postQuit(int exitCode);
// Mark rc (client pixels; null = whole client area) for repaint; erase fills the
// region black before the next paint. Any handler calls it; nothing is drawn now.
void invalidate(Window window, const Rect* rc, bool erase);
// Centring at window set-up: the primary screen's full size in pixels.
void screenSize(int* width, int* height);
// Centring: the window's outer rectangle in screen coordinates.
Rect windowRect(Window window);
// Centring: move the window's outer rectangle; size unchanged by the game.
void moveWindow(Window window, int x, int y, int width, int height, bool repaint);

// Painting. Every paint gets a fresh context: font, colour and mode never carry over.
// Painters, first: validates the update region and gives its bounding box; every
// drawing until endPaint is clipped to the region (not just the box).
PaintDc beginPaint(Window window, Rect* rcPaint);
// Painters, last: the context goes (dc is invalid after); what was drawn shows.
void endPaint(Window window, PaintDc dc);
// Painters and the wipe: copy width x height pixels from (srcX, srcY) of the surface
// to (x, y) of the window, clipped. A null surface copies black.
void copySurface(PaintDc dc, int x, int y, int width, int height, Surface source, int srcX,
                 int srcY);
// Painters: returns the font that was selected before. At the start of a paint that
// is the backend's stand-in for the context's initial font: GDI's stock font on
// Win32, null elsewhere. The core hands such a handle back only to selectFont (and
// a pen only to selectPen), never to deleteFont or deletePen.
Font selectFont(PaintDc dc, Font font);
// Painters: text colour for drawText.
void setTextColour(PaintDc dc, Colour colour);
// Painters: transparent text background; returns the mode to restore.
int setTransparentMode(PaintDc dc);
// Painters, before endPaint: put back the mode setTransparentMode returned.
void restoreMode(PaintDc dc, int mode);
enum DrawFlags : uint32_t { DrawLeft = 0, DrawCenter = 1 };
// Painters: text (CP932, '\n' starts a new line) in rc, top-aligned, left or
// centred, clipped to rc and to the update region. The line step is the font's cell
// height (createFont's height), as Windows' DrawText steps.
void drawText(PaintDc dc, const char* text, const Rect& rc, uint32_t flags);
// Wipe frame: a solid one-pixel pen; the wipe makes, selects, restores and deletes it.
Pen makePen(Colour colour);
// Returns the pen selected before (at the start of a paint GDI's stock pen, or null).
Pen selectPen(PaintDc dc, Pen pen);
void deletePen(Pen pen);
// Wipe frame: a line with the selected pen from (x0, y0) up to but excluding (x1, y1).
void drawLine(PaintDc dc, int x0, int y0, int x1, int y1);

// Resources, made at window set-up and released at the confirmed close.
// Font of cell height `height` (pixels), average width (0 = natural), weight
// 100..900, charset and face (CP932). Never null in practice; not checked.
// The cell height is ascent plus descent (without Windows' font mapper: the largest
// size whose cell fits). The faces asked for are Windows' Japanese ones,
// "MS明朝" and "MSゴシック": a backend maps a face naming Mincho (明朝)
// to a Mincho it has (MS Mincho, Yu Mincho, IPAMincho, Noto Serif CJK JP; the
// browser serves its own cut of IPA's), one naming Gothic (ゴシック) likewise
// to a Gothic (MS Gothic, Yu Gothic, Meiryo, IPAGothic, Noto Sans CJK JP), any
// other face as asked. Weight 600 and above is bold, as Windows emboldens it.
Font createFont(int height, int width, int weight, int charset, const char* face);
void deleteFont(Font font);
// The picture resource `name` ("TOP", "GAME", "HISCORE") in a memory surface, kept
// decoded for copySurface (a backend may decode it at its first copy instead). Null
// when it cannot be loaded (then it copies black, as a picture found broken later).
// The pictures are res/top.bmp, game.bmp and hiscore.bmp (640 by 480, 24-bit,
// uncompressed; drawn by tools/make_art.py), each drawn again at 1.5 and 2 times
// for dense screens (res/<name>@1.5x.png, @2x.png: 960 by 720, 1280 by 960). A
// backend that draws at a device pixel ratio above 1 may copy from the denser
// drawing, the same rectangle scaled. Each ships them in its own form: Win32 as
// BITMAP resources (resources.rc), Qt as Qt resources, the browser as the site's
// PNGs, the sim as pixel arrays a test sets (a solid colour per name unless set).
Surface loadPicture(Instance instance, const char* name);
void releasePicture(Surface surface);
// Window set-up: the window's menu bar, for enableMenuItem.
Menu windowMenu(Window window);
// Drop-down about to open: enable or gray the item with this command id.
void enableMenuItem(Menu menu, uint16_t command, bool enabled);
// Window set-up and a changed setting: show (checked) or clear the check mark beside
// the drop-down item with this command id. An item starts unchecked; choosing it
// leaves the mark alone (the core sets it again if it will).
void checkMenuItem(Menu menu, uint16_t command, bool checked);
// Drop-down about to open and a changed setting, after enableMenuItem and
// checkMenuItem: show the bar's new state.
void drawMenuBar(Window window);

// Time.
// Window set-up and game start: periodic MsgTimer with this id every periodMs;
// starting a running id restarts it with a fresh period. Returns id on success, 0 on
// failure. The core's ids are 100 and 200; it never passes 0 (Windows gives 0 a
// meaning of its own).
// A period shorter than minTimerPeriodMs is raised to it, as Windows raises it; the
// game's own periods (50 and 1000 ms) are far above, so it never depends on this.
constexpr uint32_t minTimerPeriodMs = 10;
uint32_t setTimer(Window window, uint32_t id, uint32_t periodMs);
// Time over and close: false when no such timer ran.
bool killTimer(Window window, uint32_t id);
// The core's hint, for the frame timer: from now on the ticks of timer id change
// nothing (quiet), or they matter again (not quiet). The core sets it when a wipe
// ends and clears it when a wiped change of screen starts; a timer starts not quiet.
// While quiet the backend need not deliver the ticks nor wake for them. The timer
// keeps its period grid (its phase from when setTimer started it): the first tick
// after the hint is cleared comes at the next point of that grid, exactly where it
// would have come had it ticked throughout; a tick already due and missed while the
// machine was busy may come at once, as rule 1 says. killTimer stops a quiet timer
// and reports as for a running one; setTimer on it starts it afresh, not quiet.
// The core relies on that grid alone (a wipe's first frame at the next tick); a
// backend that ignores the hint, an empty body, and keeps delivering the ticks is
// still correct, only wasteful. Unknown ids are ignored.
void quietTimer(Window window, uint32_t id, bool quiet);
// Judge and play painter: milliseconds since the system started, wrapping at 2^32.
uint32_t systemMs();
// Window set-up (seeding): calendar time in whole seconds.
int64_t calendarSeconds();

// Boxes and sound.
enum BoxStyle : uint32_t {
    BoxOk = 0x0,
    BoxYesNo = 0x4,
    BoxIconWarning = 0x30,
    BoxIconQuestion = 0x20,
    BoxIconInformation = 0x40,
};
enum BoxAnswer : int { AnswerNone = 0, AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };
// Any handler: a modal box (owner null = no owner) running rule 5; returns the
// answer, AnswerNone when no box could be shown (the caller treats it as No).
// Return answers the default button, the first (Yes, or OK). Esc answers No in a
// Yes/No box and OK in an OK box where the backend draws the box itself (Qt, the
// browser); Win32 shows the system's box, whose Yes/No form ignores Esc. The core
// works with either.
int messageBox(Window owner, const char* text, const char* caption, uint32_t style);
// Judge, on a miss: the error sound, asynchronous.
void beep();

// Process.
// Start-up: take the system-wide name; *alreadyExists is set when another running
// copy holds it. The guard lives until releaseInstanceGuard (null: no guard at all).
InstanceGuard takeInstanceGuard(const char* name, bool* alreadyExists);
// programMain, as the program ends: let the name go (a null guard is allowed).
void releaseInstanceGuard(InstanceGuard guard);
// Second-copy warning: the program's full path into buffer; returns its length, 0
// when it is unknown or does not fit with its terminator.
int programPath(char* buffer, int capacity);
// Second-copy warning: the separator between folder and file in programPath.
char pathSeparator();
// Records: the value of key in section of the records file `fileName` (a bare file
// name the backend places in the user's data folder), or `fallback` when the file,
// section or key is absent. At most capacity-1 bytes, always NUL-terminated.
void readProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                       int capacity, const char* fileName);
// Records: set key in section to value, creating the file and its folder as needed.
// Atomic: whatever happens (a crash, a full disk, a kill), the file holds either its
// old bytes or its new ones. Returns true only once the new bytes are on the disk.
// On failure the file is left as it was, false is returned, `failure` (capacity
// bytes, may be null) gets one CP932 line naming the file and the reason, and the
// backend reports that line where its users can find it (standard error; on
// Windows also the debugger's output), never in a box: the core decides what the
// player is told.
bool writeProfileString(const char* section, const char* key, const char* value,
                        const char* fileName, char* failure, int failureCapacity);
// The core's procedure, for every message it does not answer itself (Windows'
// DefWindowProc): a MsgPaint is validated (beginPaint, endPaint) so it stops coming,
// a MsgClose destroys the window (destroyWindow, rule 6), anything else gives 0.
// src/platform/model has it written once.
int32_t defaultWindowProc(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);
