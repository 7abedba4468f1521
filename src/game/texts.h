// The play screen's texts, formatted into their GameState buffers. The judge
// formats three of them on every key, so this is a plain integer append rather
// than snprintf (which costs several times more); the output is what "%d" gives.
#pragma once

#include <cstdint>

void formatReaction(int32_t milliseconds); // reactionText: "反応時間[%dミリ秒]"
void formatScore();                        // scoreText: "%d点" of score
void formatCombo();                        // comboText: "%dCombo" of combo
void formatTimeLeft();                     // timeLeftText: "残り　%d秒" of secondsLeft
