// The painters. Every painter copies exactly rcPaint of its picture, then draws
// all of its texts with a transparent background; the platform clips them to the
// update region, so only what was marked changes.
#include <game/clock.h>
#include <layout/layout.h>
#include <state/state.h>
#include <view/paint.h>

#include <cstdio>

namespace {

// Begins the paint and restores the invalid part of the picture.
PaintDc beginFrame(Window window, Surface picture) {
    Rect rc;
    PaintDc dc = beginPaint(window, &rc);
    // Source and destination share the same coordinates, so the picture stays aligned with the
    // client area. An rc of {60, 320, 140, 350} copies 80 by 30 pixels from (60, 320) to (60,
    // 320).
    copySurface(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, picture, rc.left,
                rc.top);
    return dc;
}

// Restores the background mode and ends the paint.
void endFrame(Window window, PaintDc dc, int mode) {
    // The mode goes back while dc is still valid; endPaint gives it up.
    restoreMode(dc, mode);
    endPaint(window, dc);
}

} // namespace

// Routes on game.screen alone. The countdown and time-over painters also move the game on, so a
// paint there is more than drawing.
void paintScreen(Window window) {
    switch (game.screen) {
    case ScreenTitle: paintTitle(window); break;
    case ScreenPlaying: paintPlaying(window); break;
    case ScreenStarting: startingPaint(window); break;
    case ScreenRecords: paintRecords(window); break;
    case ScreenCountdown: paintCountdown(window); break;
    case ScreenTimeOver: paintTimeOver(window); break;
    default: break;
    }
}

void paintTitle(Window window) {
    PaintDc dc = beginFrame(window, game.dcTop);
    selectFont(dc, game.fontGothic25);
    setTextColour(dc, colourOrange);
    // Keeps the previous background mode, which endFrame needs to put back.
    int mode = setTransparentMode(dc);
    drawText(dc, "press RETURN key to start", rcPressReturn, DrawCenter);
    endFrame(window, dc, mode);
}

// Draws texts that were formatted beforehand and changes only shownAtMs. The colour and font stay
// selected until replaced, so the order of these calls decides how each text looks.
void paintPlaying(Window window) {
    PaintDc dc = beginFrame(window, game.dcGame);
    int mode = setTransparentMode(dc);
    selectFont(dc, game.fontGothic25);
    setTextColour(dc, colourBlack);
    drawText(dc, game.displayText, rcDisplay, DrawCenter);
    setTextColour(dc, colourOrange);
    // With free spellings the prompt shows the spelling being typed.
    drawText(dc, game.anySpelling ? game.promptText : game.romajiText, rcRomaji, DrawLeft);
    setTextColour(dc, colourBlue);
    drawText(dc, game.anySpelling ? game.echoText : game.typedText, rcTyped, DrawLeft);
    selectFont(dc, game.fontMincho20);
    setTextColour(dc, colourBlack);
    drawText(dc, game.scoreText, rcScore, DrawLeft);
    drawText(dc, game.comboText, rcCombo, DrawLeft);
    // The reaction text is red after a miss and black after a correct key; the flag starts at 1,
    // so it is black before the first key.
    setTextColour(dc, game.lastKeyCorrect ? colourBlack : colourRed);
    drawText(dc, game.reactionText, rcReaction, DrawLeft);
    selectFont(dc, game.fontGothicBold20);
    setTextColour(dc, colourBlack);
    drawText(dc, game.timeLeftText, rcTimeLeft, DrawLeft);
    // The baseline of the next reaction time: whatever caused this paint.
    game.shownAtMs = systemMs();
    endFrame(window, dc, mode);
}

// Formats its lines from the current numbers at each paint. The two new-record flags pick the
// colours first and are cleared last, so the red and the congratulation belong to one paint and a
// later one uses gold.
void paintRecords(Window window) {
    // Room for the longest label, an int32_t of up to 11 characters and the closing NUL; snprintf
    // would cut anything longer.
    char line[64];
    PaintDc dc = beginFrame(window, game.dcHiscore);
    selectFont(dc, game.fontGothic40);
    setTextColour(dc, colourGold);
    int mode = setTransparentMode(dc);
    std::snprintf(line, sizeof line, "現在の得点…%d点", game.score);
    drawText(dc, line, rcGameScore, DrawCenter);
    std::snprintf(line, sizeof line, "最大コンボ…%dCombo", game.gameMaxCombo);
    drawText(dc, line, rcGameMaxCombo, DrawCenter);
    selectFont(dc, game.fontGothic30);
    setTextColour(dc, game.newHiScore == 1 ? colourRed : colourGold);
    std::snprintf(line, sizeof line, "ハイスコア…%d点", game.hiScore);
    drawText(dc, line, rcHiScore, DrawCenter);
    setTextColour(dc, game.newBestCombo == 1 ? colourRed : colourGold);
    std::snprintf(line, sizeof line, "ベストコンボ…%dCombo", game.bestCombo);
    drawText(dc, line, rcBestCombo, DrawCenter);
    // One beaten record is enough for the congratulation, and both flags are cleared together.
    // Clearing them earlier would lose the red lines above.
    if (game.newHiScore == 1 || game.newBestCombo == 1) {
        setTextColour(dc, colourRed);
        drawText(dc, "Congraturation!!", rcCongrat, DrawCenter);
        game.newBestCombo = 0;
        game.newHiScore = 0;
    }
    endFrame(window, dc, mode);
}

// Shows the count and also acts on it: 3, 2 and 1 draw the digit, 0 draws "Start!!" and calls
// startGame, and -1 draws no text and calls enterPlay.
void paintCountdown(Window window) {
    PaintDc dc = beginFrame(window, game.dcGame);
    selectFont(dc, game.fontGothic40);
    setTextColour(dc, colourOrange);
    int mode = setTransparentMode(dc);
    if (game.countdown > 0) {
        char digit[16];
        std::snprintf(digit, sizeof digit, "%d", game.countdown);
        drawText(dc, digit, rcCountdown, DrawCenter);
    }
    if (game.countdown == 0) {
        setTextColour(dc, colourRed);
        drawText(dc, "Start!!", rcCountdown, DrawCenter);
        startGame();
    } else if (game.countdown == -1) {
        // Called between beginPaint and endPaint, so the paint is still open while it runs.
        enterPlay(window);
    }
    endFrame(window, dc, mode);
}

void paintTimeOver(Window window) {
    PaintDc dc = beginFrame(window, game.dcGame);
    selectFont(dc, game.fontGothic40);
    setTextColour(dc, colourRed);
    int mode = setTransparentMode(dc);
    drawText(dc, "TimeOver", rcTimeOver, DrawCenter);
    // The result is kept past the end of the paint, because finishTimeOver needs it.
    bool recordRaised = updateRecords();
    endFrame(window, dc, mode);
    // Runs after endFrame, so the paint is complete and dc released before the window is used
    // again.
    finishTimeOver(window, recordRaised);
}
