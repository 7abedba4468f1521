// Prints the keys that type whole games without a miss, for a program whose generator
// was seeded with SEED: the romaji of the phrases each game will draw, one after the
// other, in lower case and without their line breaks, COUNT keys a game. Each game
// starts on a fresh phrase; the one under way at its end is left, as time over leaves it.
// One line a game.
//   kelmora-bench-keys SEED COUNT [GAMES]
#include <game/phrases.h>
#include <state/state.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s SEED COUNT [GAMES]\n", argv[0]);
        return 2;
    }
    seedRandom(uint32_t(std::strtoul(argv[1], nullptr, 10)));
    long count = std::strtol(argv[2], nullptr, 10);
    long games = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 1;
    for (long g = 0; g < games; ++g) {
        pickPhrase(); // the game's start
        int cursor = 0;
        for (long left = count; left > 0; --left) {
            char c = game.romajiText[cursor++];
            std::putchar(c >= 'A' && c <= 'Z' ? c + 32 : c);
            if (game.romajiText[cursor] == '\n') ++cursor; // as the judge steps over it
            if (game.romajiText[cursor] == '\0') {         // finished: the next is picked at once
                pickPhrase();
                cursor = 0;
            }
        }
        std::putchar('\n');
    }
    return 0;
}
