#include <layout/layout.h>

// In the order the painters list them. Only the prompt's and the echo's left edges
// move (they follow the phrase's width); the rest are fixed.
const Rect rcDisplay = {0, 60, 640, 90};
Rect rcRomaji = {0, 110, 640, 170};
Rect rcTyped = {0, 170, 640, 230};
const Rect rcScore = {60, 320, 140, 350};
const Rect rcCombo = {220, 320, 320, 350};
const Rect rcReaction = {340, 320, 540, 350};
const Rect rcTimeLeft = {180, 360, 300, 390};
const Rect rcCountdown = {150, 150, 490, 190};
const Rect rcTimeOver = {150, 230, 490, 270};
const Rect rcGameScore = {30, 80, 610, 120};
const Rect rcGameMaxCombo = {30, 130, 610, 170};
const Rect rcCongrat = {160, 260, 480, 290};
const Rect rcHiScore = {30, 310, 610, 340};
const Rect rcBestCombo = {30, 350, 610, 380};
const Rect rcPressReturn = {60, 330, 580, 360};

Font makeFont(int height, int width, int weight, int charset, const char* face) {
    return createFont(height, width, weight, charset, face);
}
