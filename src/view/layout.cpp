/*
 * Holds the client-area rectangles the texts are drawn into, as left, top, right and bottom, and a
 * font helper that passes its arguments straight to createFont.
 */
#include <view/layout.h>

// Stored one after another, in the order the painters list them.
Rect rcDisplay = {0, 60, 640, 90};
Rect rcRomaji = {0, 110, 640, 170};
// Starts at 170, where rcRomaji ends; each is 60 high, room for two 25-pixel lines.
Rect rcTyped = {0, 170, 640, 230};
Rect rcScore = {60, 320, 140, 350};
Rect rcCombo = {220, 320, 320, 350};
Rect rcReaction = {340, 320, 540, 350};
Rect rcTimeLeft = {180, 360, 300, 390};
Rect rcCountdown = {150, 150, 490, 190};
Rect rcTimeOver = {150, 230, 490, 270};
Rect rcGameScore = {30, 80, 610, 120};
Rect rcGameMaxCombo = {30, 130, 610, 170};
Rect rcCongrat = {160, 260, 480, 290};
Rect rcHiScore = {30, 310, 610, 340};
Rect rcBestCombo = {30, 350, 610, 380};
Rect rcPressReturn = {60, 330, 580, 360};

Font makeFont(int height, int width, int weight, int charset, const char* face) {
    return createFont(height, width, weight, charset, face);
}
