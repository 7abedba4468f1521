#include "soak_game.h"

#include <platform/sim/sim.h>
#include <state/state.h>

void soakGame(int number) {
    simChar(13);             // title -> the game
    simAdvance(2100 + 4000); // the wipe, the countdown
    for (long key = 1; game.screen == ScreenPlaying; ++key) {
        char c = game.romajiText[game.cursor];
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
        simChar(key % (number + 8) == 0 ? uint8_t('#') : uint8_t(c)); // '#' is in no phrase
        simAdvance(125);
    }
    simAdvance(1000);
    simChar(13); // the records
    simAdvance(2200);
    simChar(13); // the title
    simAdvance(2200);
    simForgetLogs();
}
