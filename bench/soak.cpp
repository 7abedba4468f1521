// Fifty games back to back in one life of the program, on the simulated platform,
// with every operator new counted: after each game, the blocks still live and their
// bytes. A program that keeps something per game shows it as a column that climbs.
// Each game is soakGame's (soak_game.h); what is left after it is the program's and
// the simulated platform's own state.
//   kelmora-bench-soak [GAMES]   (50 by default); figures on standard output
#include "counting_alloc.h"
#include "soak_game.h"

#include <platform/sim/sim.h>
#include <state/state.h>
#include <support/boot.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    int games = argc > 1 ? std::atoi(argv[1]) : 50;
    simReset(); // the records in a fresh temp folder
    bootGame();
    simAdvance(1300); // the opening wipe
    simForgetLogs();
    std::printf("soak: %d games on the simulated platform; after each: live blocks, live bytes,"
                " operator new calls in the game, its score (a new record each game)\n",
                games);
    std::printf("booted 0 %ld %ld %ld\n", liveBlocks(), liveBytes(), allocationCount());
    for (int g = 1; g <= games; ++g) {
        long before = allocationCount();
        soakGame(g);
        std::printf("game %d %ld %ld %ld %d\n", g, liveBlocks(), liveBytes(),
                    allocationCount() - before, game.score);
        if (game.screen != ScreenTitle || game.score == 0) {
            std::fprintf(stderr, "soak: game %d was not played to its end\n", g);
            return 1;
        }
    }
    simQueueBoxAnswer(AnswerYes);
    simChar(27); // Esc, Yes: the close
    simForgetLogs();
    std::printf("closed 0 %ld %ld %ld\n", liveBlocks(), liveBytes(), allocationCount());
    return 0;
}
