// GameState: everything the running program remembers, in one record with static
// lifetime. Only the window's thread touches it, from inside mainWindowProc. Texts
// are NUL-terminated CP932 byte buffers of the stated capacity.
//
// Three pieces of state live outside it, each beside the code that owns it:
// - the generator's state (src/game/phrases.cpp): like a C runtime's rand, the
//   generator keeps its own; it is seeded once at window set-up (tests seed it
//   through seedRandom), and a fresh record leaves the sequence where it was;
// - the instance guard (src/app/startup.cpp): it belongs to the process, taken
//   before any window exists and released after the loop ends;
// - the left edges of rcRomaji and rcTyped (src/layout/layout.cpp), the only two
//   layout rectangles that move; the others are constants.
#pragma once

#include <platform/platform.h>

enum Screen : int32_t {
    ScreenTitle = 0,     // title; waits for the player (TOP)
    ScreenPlaying = 1,   // a game runs; every character is judged (GAME)
    ScreenStarting = 2,  // start requested; lasts while the wipe runs (GAME)
    ScreenRecords = 3,   // the records (HISCORE)
    ScreenCountdown = 4, // 3, 2, 1, "Start!!" (GAME)
    ScreenTimeOver = 5,  // "TimeOver" over the play screen (GAME)
};

constexpr uint32_t TIMER_CLOCK = 100; // 1000 ms: countdown and the game's seconds
constexpr uint32_t TIMER_FRAME = 200; // 50 ms, for the window's whole life: wipe frames

constexpr uint16_t IDM_START = 40001;
constexpr uint16_t IDM_TITLE = 40002;
constexpr uint16_t IDM_RECORDS = 40003;
constexpr uint16_t IDM_RESET = 40004;
constexpr uint16_t IDM_EXIT = 40005;
constexpr uint16_t IDM_SPELLING = 40006; // every common romaji spelling, on or off

struct GameState {
    // Screen flow and timing
    int32_t screen = ScreenTitle; // current Screen
    int32_t transitionActive = 1; // 1 while a wipe runs (the program opens with one)
    int32_t wipePhase = 0;        // 0 closing (black lines), 1 opening (reveal)
    int32_t wipeStep = 16;        // row offset within each band of the next frame
    int32_t countdown = 3;        // pre-game count: 3, 2, 1, 0 ("Start!!"), -1
    int32_t secondsLeft = 120;    // seconds left in the game
    uint32_t clockTimer = 0;      // non-zero while TIMER_CLOCK runs

    // The game under way
    int32_t phraseIndex = 0;    // current entry of phraseTable
    char romajiText[64] = {};   // romaji of the current phrase (may hold one '\n')
    char displayText[64] = {};  // kana and kanji of the current phrase
    char typedText[64] = {};    // typed correctly so far, with the romaji's '\n'
    int32_t cursor = 0;         // index in romajiText of the next character to type
    char keyChar[4] = {};       // last key after normalisation; [1] stays NUL
    int32_t score = 0;          // this game's score
    int32_t combo = 0;          // correct keys since the last miss or the start
    int32_t gameMaxCombo = 0;   // largest combo a miss ended (time over folds in the rest)
    double multiplier = 1.0;    // points = 10 x multiplier, truncated; +0.1 per key
    int32_t lastKeyCorrect = 1; // 1 after a correct key, 0 after a miss; survives games
    uint32_t shownAtMs = 0;     // system ms at the end of the last play-screen paint
    uint32_t judgedAtMs = 0;    // system ms of the last correct key

    // Free romaji spellings (the menu's setting) and the phrase read as kana units
    int32_t anySpelling = 0;    // 1: every common input-method spelling is accepted
    uint8_t unitRow[64] = {};   // spelling row of each unit of the phrase
    uint8_t unitBreak[64] = {}; // 1 where the line breaks after the unit
    uint8_t unitEnd[64] = {};   // offset in romajiText just after the unit's letters
    int32_t unitCount = 0;      // units in the phrase
    int32_t unitAt = 0;         // the unit being typed
    int32_t unitKeys = 0;       // keys typed into it so far (the end of echoText)
    char unitLead[4] = {};      // what its spelling must start with ("CH" after T for っ)
    char promptText[192] = {};  // the prompt: the spellings typed, then the table's
    char echoText[192] = {};    // keys typed in this phrase, '\n' where the prompt breaks
    int32_t echoLength = 0;     // bytes in echoText
    bool promptChanged = false; // the last key changed a spelling in the prompt

    // Records
    int32_t hiScore = 0;      // record score
    int32_t bestCombo = 0;    // record combo
    int32_t newHiScore = 0;   // the last time over beat hiScore; cleared once shown
    int32_t newBestCombo = 0; // the last time over beat bestCombo; cleared once shown

    // What the records file holds: the values last loaded or saved there, and why the
    // last save failed, so a close can tell the player what was not kept
    int32_t storedHiScore = 0;   // hiScore as the file holds it (0: absent)
    int32_t storedBestCombo = 0; // bestCombo as the file holds it (0: absent)
    char saveFailure[512] = {}; // why the last save failed (file, reason); empty after one succeeds

    // Texts the play screen draws
    char reactionText[32] = {}; // "反応時間[%dミリ秒]" or "MISS!"
    char scoreText[32] = {};    // "%d点"
    char comboText[32] = {};    // "%dCombo"
    char timeLeftText[32] = {}; // "残り　%d秒"

    // Platform handles, made at window set-up and released at the confirmed close
    Instance instance = nullptr;     // the program's module, stored first at start-up
    Menu menu = nullptr;             // the window's menu bar
    Font fontMincho20 = nullptr;     // score, combo, reaction time
    Font fontGothic25 = nullptr;     // phrase, prompt, echo; title prompt
    Font fontGothicBold20 = nullptr; // time left
    Font fontGothic30 = nullptr;     // records lines, congratulation
    Font fontGothic40 = nullptr;     // game result lines, countdown, "TimeOver"
    Surface dcTop = nullptr;         // "TOP" picture
    Surface dcGame = nullptr;        // "GAME" picture
    Surface dcHiscore = nullptr;     // "HISCORE" picture
};

// The one instance. Tests may assign a fresh GameState between cases; the program never does.
extern GameState game;
