// The fixed layout: text rectangles, colours, fonts. The painters and the wipe draw
// by it; the judge and the clock mark its rectangles for repaint. Client-area
// pixels; the pictures and the layout are 640 by 480.
#pragma once

#include <platform/platform.h>

extern const Rect rcDisplay;      // play: the phrase in kana and kanji
extern Rect rcRomaji;             // play: the romaji prompt (left edge from promptLeft)
extern Rect rcTyped;              // play: the typed echo (left edge from promptLeft)
extern const Rect rcScore;        // play: "%d点"
extern const Rect rcCombo;        // play: "%dCombo"
extern const Rect rcReaction;     // play: reaction time or "MISS!"
extern const Rect rcTimeLeft;     // play: "残り　%d秒"
extern const Rect rcCountdown;    // countdown: the digit or "Start!!"
extern const Rect rcTimeOver;     // time over: "TimeOver"
extern const Rect rcGameScore;    // records: this game's score
extern const Rect rcGameMaxCombo; // records: this game's largest combo
extern const Rect rcCongrat;      // records: "Congraturation!!"
extern const Rect rcHiScore;      // records: the high score
extern const Rect rcBestCombo;    // records: the best combo
extern const Rect rcPressReturn;  // title: "press RETURN key to start"

constexpr Colour colourBlack = makeColour(0, 0, 0);
constexpr Colour colourOrange = makeColour(255, 150, 0);
constexpr Colour colourBlue = makeColour(0, 0, 255);
constexpr Colour colourRed = makeColour(255, 0, 0);
constexpr Colour colourGold = makeColour(255, 200, 0);

constexpr int SHIFTJIS_CHARSET = 128;
constexpr int FW_THIN = 100;
constexpr int FW_SEMIBOLD = 600;
constexpr int layoutWidth = 640; // the pictures' and the wipe's width
constexpr int layoutHeight = 480;

// Window set-up: the five fonts are made with this, in the painters' order.
Font makeFont(int height, int width, int weight, int charset, const char* face);
