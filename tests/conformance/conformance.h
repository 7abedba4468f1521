// The backend conformance suite: the rules of platform.h, written once against a
// probe window procedure and a small driver that each backend supplies.
//
// A backend joins the suite with one driver file defining the functions below and
// one test program built from probe.cpp, the rule tests (*_test.cpp) and that file.
// The tests call the contract's own services (createWindow, invalidate, setTimer,
// messageBox...) for everything the core does, and the driver only for what a user
// or the machine does: keys, clicks, time passing, minimising, answering a box, and
// reading the picture. On a real-time backend the tests assert order and outcomes,
// never how long something took beyond generous lower bounds; only a quiet timer's
// return to its grid is timed, with hundreds of milliseconds to spare.
#pragma once

#include <platform/platform.h>

#include <cstdint>
#include <functional>

// ---- The driver: one per backend ----
// Once per process, before any test (Qt: the application object).
void driverInit(int& argc, char** argv);
// Before each test: a fresh backend with no window (the test then registers its class,
// whose procedure gets the window's events).
void driverReset();
// After each test: the window and its timers gone.
void driverTearDown();
// After showWindow: waits until the platform shows the window and gives it the keyboard.
bool driverWindowShown(Window window);
// Input as the platform delivers it, in the order given. The event reaches the window
// procedure once the loop runs (driverRun*; a virtual clock may deliver it at once).
// Called from inside the window procedure it is input arriving while the program is
// busy: queued behind the handler. (The simulated backend queues only keys from there
// and drops clicks and commands.) Input aimed at a gone window goes nowhere.
void driverKey(char c);               // a key giving this ASCII character
void driverClick();                   // the left button inside the client area
void driverCommand(uint16_t command); // the menu item with this command id chosen
void driverCloseButton();             // the caption's close button
// Time: runs the loop (real or virtual time) for ms, or until condition holds, at
// most timeoutMs; returns condition(). On a real clock (Qt, Win32, the browser) the
// most is never under realClockPatienceMs: a starved machine may take far longer than
// the program needs (a box-in-box wait of 3.5 s outlasted 6 s on a shared CPU), and
// every such wait is asserted to come true, so the patience costs only a failing run.
constexpr int realClockPatienceMs = 60000;
void driverRunFor(int ms);
bool driverRunUntil(const std::function<bool()>& condition, int timeoutMs = 3000);
// The machine busy for ms: nothing is dispatched meanwhile. Called from inside the
// window procedure it is a handler that takes that long.
void driverStall(int ms);
// The window minimised or restored as the user does it, the loop left to react.
void driverMinimise();
void driverRestore();
// The next box to open (in order of opening) is answered with answer once it has been
// up for upMs. A box nobody scripted is answered No (or Ok), so that a failing test
// cannot hang: at once on a virtual clock, after a few seconds on a real one.
void driverAnswerNextBox(int answer, int upMs);
// The innermost box up now is answered at once with its scripted answer, before its
// upMs are over: called from a tick inside the box's loop once the test has seen what
// it waits for, so that upMs is only a budget.
void driverAnswerOpenBox();
// The window's picture at client pixel (x, y), 0x00RRGGBB.
uint32_t driverPixel(int x, int y);
// Whether the menu item with this command id shows its check mark, as the user sees it.
bool driverMenuChecked(uint16_t command);

// ---- Test helpers shared by the rules (probe.cpp) ----
constexpr uint32_t rgb(int r, int g, int b) {
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
// The pixel value driverPixel gives for a colour of the contract.
constexpr uint32_t pixelOf(Colour c) {
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}
