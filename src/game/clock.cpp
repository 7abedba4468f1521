// The life of one game: the countdown, the start, 120 clock ticks, time over.
// The start and the records update run at paint time, inside the painters.
#include <game/clock.h>
#include <game/judge.h>
#include <game/phrases.h>
#include <game/texts.h>
#include <layout/layout.h>
#include <records/records.h>
#include <state/state.h>

#include <initializer_list>

void startingPaint(Window window) {
    game.screen = ScreenCountdown;
    game.clockTimer = setTimer(window, TIMER_CLOCK, 1000);
    // No beginPaint: the region stays pending and the countdown is painted at once.
}

void clockTick(Window window) {
    if (game.screen == ScreenPlaying) {
        game.secondsLeft -= 1;
        formatTimeLeft();
        invalidate(window, &rcTimeLeft, false);
        if (game.secondsLeft == 0) {
            game.screen = ScreenTimeOver;
            invalidate(window, &rcTimeOver, false);
        }
    } else if (game.screen == ScreenCountdown) {
        game.countdown -= 1;
        invalidate(window, &rcCountdown, false);
    }
}

void startGame() {
    game.secondsLeft = 120;
    game.combo = 0;
    game.gameMaxCombo = 0;
    game.score = 0;
    game.multiplier = 0.0;
    loadPhrase();
    formatScore();
    formatCombo();
    formatReaction(0);
    formatTimeLeft();
}

void enterPlay(Window window) {
    game.countdown = 3;
    game.screen = ScreenPlaying;
    for (const Rect* rc : {static_cast<const Rect*>(&rcRomaji), &rcDisplay, &rcScore, &rcCombo,
                           &rcTimeLeft, &rcReaction})
        invalidate(window, rc, true);
}

bool updateRecords() {
    bool raised = false;
    if (game.hiScore < game.score) {
        game.hiScore = game.score;
        game.newHiScore = 1;
        raised = true;
    }
    if (game.gameMaxCombo < game.combo) game.gameMaxCombo = game.combo;
    if (game.bestCombo < game.gameMaxCombo) {
        game.bestCombo = game.gameMaxCombo;
        game.newBestCombo = 1;
        raised = true;
    }
    return raised;
}

void finishTimeOver(Window window, bool recordRaised) {
    if (game.clockTimer != 0) {
        if (killTimer(window, TIMER_CLOCK))
            game.clockTimer = 0;
        else
            messageBox(window, "KillTimer(M) Error!", "Error", BoxOk | BoxIconWarning);
    }
    // A beaten record reaches the file now, not only at the close.
    if (recordRaised) saveRecords(recordsSection);
}
