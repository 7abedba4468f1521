// The Windows model, written once: a paint context's state (font, text colour,
// background mode, pen), and the contract's selectFont, setTextColour,
// setTransparentMode, restoreMode and selectPen over it (paint_state.cpp). Every
// paint starts from a fresh PaintState. Knows no toolkit.
#pragma once

#include <platform/platform.h>

// Windows' background modes (TRANSPARENT, OPAQUE), as setTransparentMode hands them
// back to restoreMode.
constexpr int modeTransparent = 1;
constexpr int modeOpaque = 2;

struct PaintState {
    Font font = nullptr; // the stand-in for the context's initial font
    Colour colour = 0;   // black
    int mode = modeOpaque;
    Pen pen = nullptr; // the stand-in for the context's initial pen
};

// Given by the backend: the state of a paint context, null when it cannot be drawn
// with (null, ended, or of a window that is gone).
PaintState* paintState(PaintDc dc);
