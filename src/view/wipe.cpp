// The scan-line wipe. Closing: a black line at offset wipeStep of each of the 24
// bands, one row per frame, over whatever the window shows. Opening: the target
// picture's rows at the same offsets, from 20 back down to 1. Row 0 is left to
// the target painter's full repaint.
#include <layout/layout.h>
#include <state/state.h>
#include <view/wipe.h>

namespace {

constexpr int bandCount = 24;
constexpr int bandHeight = 20;

void closingFrame(PaintDc dc) {
    Pen pen = makePen(colourBlack);
    Pen previous = selectPen(dc, pen);
    for (int i = 0; i < bandCount; ++i) {
        int y = bandHeight * i + game.wipeStep;
        drawLine(dc, 0, y, layoutWidth, y);
    }
    game.wipeStep += 1;
    selectPen(dc, previous);
    deletePen(pen);
}

Surface wipeTarget() {
    switch (game.screen) {
    case ScreenTitle: return game.dcTop;
    case ScreenStarting: return game.dcGame;
    case ScreenRecords: return game.dcHiscore;
    default: return nullptr;
    }
}

void openingFrame(PaintDc dc) {
    Surface source = wipeTarget();
    for (int i = 0; i < bandCount; ++i) {
        int y = bandHeight * i + game.wipeStep;
        copySurface(dc, 0, y, layoutWidth, 1, source, 0, y);
    }
    game.wipeStep -= 1;
}

} // namespace

int paintWipe(Window window) {
    Rect rcPaint;
    PaintDc dc = beginPaint(window, &rcPaint);
    if (game.wipePhase == 0) {
        closingFrame(dc);
        endPaint(window, dc);
        if (game.wipeStep >= 21) {
            game.wipeStep = 20;
            game.wipePhase = 1;
        }
    } else {
        openingFrame(dc);
        endPaint(window, dc);
        if (game.wipeStep == 0) {
            game.wipePhase = 0;
            game.transitionActive = 0;
            invalidate(window, nullptr, false);
            quietTimer(window, TIMER_FRAME, true); // its ticks change nothing until the next wipe
        }
    }
    return 0;
}
