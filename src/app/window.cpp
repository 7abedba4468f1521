// The window procedure: the screen state machine and the routing of every event.
//   set-up (MsgCreate) · paint routing · close confirmation · keys and buttons ·
//   menu commands · timer ticks
#include <app/menu.h>
#include <app/startup.h>
#include <game/clock.h>
#include <game/judge.h>
#include <game/phrases.h>
#include <layout/layout.h>
#include <records/records.h>
#include <state/state.h>
#include <view/paint.h>
#include <view/wipe.h>

#include <initializer_list>

namespace {

Window frameWindow = nullptr; // the window whose frame timer a change of screen wakes

void setUpWindow(Window window) {
    centreWindow(window);
    seedRandom(uint32_t(calendarSeconds()));
    game.menu = windowMenu(window);
    setTimer(window, TIMER_FRAME, 50);
    frameWindow = window;
    // confirmClose frees these fonts and the three pictures by name, so one added here must be
    // added there too.
    game.fontMincho20 = makeFont(20, 0, FW_THIN, SHIFTJIS_CHARSET, "MS明朝");
    game.fontGothic25 = makeFont(25, 10, FW_THIN, SHIFTJIS_CHARSET, "MSゴシック");
    game.fontGothicBold20 = makeFont(20, 0, FW_SEMIBOLD, SHIFTJIS_CHARSET, "MSゴシック");
    game.fontGothic30 = makeFont(30, 0, FW_THIN, SHIFTJIS_CHARSET, "MSゴシック");
    game.fontGothic40 = makeFont(40, 0, FW_THIN, SHIFTJIS_CHARSET, "MSゴシック");
    loadRecords(recordsSection);
    loadSettings(settingsSection);
    checkMenuItem(game.menu, IDM_SPELLING, game.anySpelling != 0);
    game.dcTop = loadPicture(game.instance, "TOP");
    game.dcGame = loadPicture(game.instance, "GAME");
    game.dcHiscore = loadPicture(game.instance, "HISCORE");
}

void stopTimerAtClose(Window window, uint32_t id, const char* failure) {
    if (!killTimer(window, id)) messageBox(window, failure, "Error", BoxOk | BoxIconWarning);
}

// Any answer but Yes returns before anything is touched. Yes saves, frees and destroys, and the
// quit follows from MsgDestroy.
void confirmClose(Window window) {
    int answer =
        messageBox(window, "ログアウトする？", "鯖にも事情ってもんが…", BoxYesNo | BoxIconQuestion);
    if (answer != AnswerYes) return;
    saveRecords(recordsSection);
    noticeUnsavedRecords(window); // while the window and its resources are still there
    for (Font font : {game.fontMincho20, game.fontGothic25, game.fontGothicBold20,
                      game.fontGothic30, game.fontGothic40})
        deleteFont(font);
    for (Surface surface : {game.dcTop, game.dcGame, game.dcHiscore})
        releasePicture(surface);
    // finishTimeOver zeroes clockTimer once it has stopped the clock; killing that timer again
    // here could bring up the error box.
    if (game.clockTimer != 0) stopTimerAtClose(window, TIMER_CLOCK, "KillTimer(M) Error!");
    stopTimerAtClose(window, TIMER_FRAME, "KillTimer(E) Error!");
    destroyWindow(window);
}

// A wiped change of screen; the first frame follows the next tick, which the frame
// timer (quiet since the last wipe ended) delivers again from now on.
void changeScreen(int32_t target) {
    // The target is the current screen at once, while transitionActive holds back Enter, Space,
    // the buttons and the menu commands.
    game.screen = target;
    game.transitionActive = 1;
    quietTimer(frameWindow, TIMER_FRAME, false);
}

// Where Enter (or the left button) and Space (or the right button) lead; the
// screens not listed ignore both.
struct Transition {
    int32_t from, onEnter, onSpace;
};
constexpr Transition transitions[] = {
    {ScreenTitle, ScreenStarting, ScreenRecords},
    {ScreenRecords, ScreenTitle, ScreenTitle},
    {ScreenTimeOver, ScreenRecords, ScreenRecords},
};

// target picks the column, onEnter or onSpace. The return matters: changeScreen has already
// altered game.screen, so going on could match a later row. Space on the title would set
// ScreenRecords, then meet the ScreenRecords row and go straight back to ScreenTitle.
void followTransition(int32_t Transition::*target) {
    for (const Transition& t : transitions)
        if (t.from == game.screen) {
            changeScreen(t.*target);
            return;
        }
}

void enterTransition() {
    followTransition(&Transition::onEnter);
}

void spaceTransition() {
    followTransition(&Transition::onSpace);
}

void onChar(Window window, uintptr_t code) {
    if (code == 27) {
        mainWindowProc(window, MsgClose, 0, 0);
        // MsgClose is handled before the call returns, so after a Yes the window and its fonts are
        // gone.
        if (!windowExists(window)) return;
    } else if (code == 13 && !game.transitionActive) {
        enterTransition();
    } else if (code == 32 && !game.transitionActive) {
        spaceTransition();
    }
    // ScreenPlaying has no row in transitions, so Enter and Space change nothing there and are
    // judged like other keys.
    if (game.screen == ScreenPlaying) {
        // Fills keyChar, which judgeKey then reads: a small a, 97, becomes 65, the capital the
        // romaji holds.
        normaliseKey(code);
        judgeKey(window);
    }
}

void onCommand(Window window, uint16_t command) {
    // A wipe in progress drops every command, IDM_EXIT included; Escape still works.
    if (game.transitionActive) return;
    switch (command) {
    case IDM_START:
        if (game.screen != ScreenStarting) {
            changeScreen(ScreenStarting);
            // A countdown cut short leaves its count partway; enterPlay restores 3 only after a
            // full one.
            game.countdown = 3;
        }
        break;
    case IDM_TITLE:
        if (game.screen != ScreenTitle && game.screen != ScreenStarting) changeScreen(ScreenTitle);
        break;
    case IDM_RECORDS:
        if (game.screen == ScreenTitle || game.screen == ScreenTimeOver)
            changeScreen(ScreenRecords);
        break;
    case IDM_RESET: resetRecords(window); break;
    case IDM_EXIT: mainWindowProc(window, MsgClose, 0, 0); break;
    case IDM_SPELLING:
        // Not allowed during a game: beginSpelling reads a phrase into units only when loadPhrase
        // runs with anySpelling on, so turning it on mid-phrase would leave judgeSpelledKey
        // without units for that phrase.
        if (spellingChangeable()) {
            game.anySpelling = game.anySpelling ? 0 : 1;
            checkMenuItem(game.menu, IDM_SPELLING, game.anySpelling != 0);
            // Saved now because confirmClose writes only the records.
            saveSettings(window, settingsSection);
        }
        break;
    default: break;
    }
}

void onPaint(Window window) {
    if (game.transitionActive)
        paintWipe(window);
    else
        paintScreen(window);
}

} // namespace

// Escape and IDM_EXIT call back into this with MsgClose, so they share the one confirmation. A
// break hands the message to defaultWindowProc.
int32_t mainWindowProc(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case MsgCreate: setUpWindow(window); return 0;
    case MsgDestroy: postQuit(0); return 0;
    case MsgPaint: onPaint(window); return 0;
    case MsgClose: confirmClose(window); return 0;
    case MsgChar: onChar(window, wParam); return 0;
    case MsgLButtonDown:
        if (!game.transitionActive) enterTransition();
        return 0;
    case MsgRButtonDown:
        if (!game.transitionActive) spaceTransition();
        return 0;
    case MsgCommand: onCommand(window, uint16_t(wParam & 0xFFFF)); return 0;
    case MsgTimer:
        // A clock tick counts, then shares the frame tick's repaint, which is asked for only
        // during a wipe. Other timer ids get the default handling.
        if (wParam == TIMER_CLOCK)
            clockTick(window);
        else if (wParam != TIMER_FRAME)
            break;
        if (game.transitionActive) invalidate(window, nullptr, false);
        return 0;
    case MsgInitMenuPopup: applyMenuRules(window); return 0;
    default: break;
    }
    return defaultWindowProc(window, message, wParam, lParam);
}
