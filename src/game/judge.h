// The typing judge: what a key on the play screen becomes and what it scores.
#pragma once

#include <platform/platform.h>

// Character handler, play screen: keyChar[0] = the low 8 bits of code, kept for
// ! % , - . 0-9 ?, moved down by 32 (mod 256) for everything else.
void normaliseKey(uintptr_t code);
// Character handler, after normaliseKey: judge keyChar against romajiText[cursor]
// and mark what changed for repaint.
void judgeKey(Window window);
// Left x of the romaji prompt and the echo: (655 - 15 * first line's length) / 2.
int32_t promptLeft();
// Game start and a finished phrase: the next phrase by pickPhrase, cursor 0, the echo
// empty, the prompt placed by promptLeft; with anySpelling on, read into kana units.
void loadPhrase();
