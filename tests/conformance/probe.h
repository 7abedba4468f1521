// The probe window procedure the rules are tested with, and the fixture that boots a
// window on it. Backend-neutral: only platform.h and the driver.
#pragma once

#include "conformance.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

// What the probe does with each event; tests set the fields and hooks they need.
struct Probe {
    Log log;          // "char a", "click", "command 7", "paint", "timer 1", ...
    bool draw = true; // paints fill their box row by row with `fill`, clipped
    Colour fill = makeColour(255, 0, 0);
    int leavePending = 0;      // the next paints return without beginPaint
    int paints = 0;            // paints validated
    Rect lastPaint = {};       // rcPaint of the latest of them
    Font paintFont = nullptr;  // each paint selects this...
    Font fontBefore = nullptr; // ...and keeps what selectFont gave back
    int destroyQuitCode = 3;   // MsgDestroy posts this
    bool existedAtDestroy = false;
    std::function<void(Window, uintptr_t)> onTimer, onChar;
    std::function<void(Window)> onLeavePending;        // runs as a paint is left pending
    std::function<void(PaintDc, const Rect&)> onPaint; // draws in place of the fill
};
extern Probe probe;

int32_t probeProc(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Marks the 8 by 8 square at the top left for repaint, without erase.
void invalidateSpot(Window window);
// How many entries of the log are exactly `entry`.
int logCount(const std::string& entry);
// Where `entry` first stands in the log; -1 when absent.
int logIndex(const std::string& entry);

// A window of the backend on the probe, shown, its first paint seen (recorded, not
// drawn), then painted red all over; the log cleared.
class Conformance : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Repaints the whole client area with the probe's fill and waits for it.
    void paintAll();

    Window window = nullptr;
    Rect client = {};             // the first paint's box: the whole client area
    std::vector<uint32_t> before; // pixels on a grid at that first paint
    static constexpr uint32_t red = rgb(255, 0, 0);
};
