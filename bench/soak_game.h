// One whole game on the simulated platform, title to title, as the soak plays it
// (bench/soak.cpp) and the leak test (tests/soak): Enter on the title, the wipe, the
// countdown, 120 s of play at 8 keys a second, time over, Enter to the records, Enter
// to the title. Game n misses every (n + 8)th key: fewer misses each game, so each
// beats the record and the records file is written after every game. Then the
// simulated platform forgets its logs (texts drawn, calls, deleted pens), which grow
// by design.
#pragma once

void soakGame(int number);
