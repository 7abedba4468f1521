// Prints the keys that type a whole game without a miss, for a game whose generator
// was seeded with SEED: the romaji of the phrases the game will draw, one after the
// other, in lower case and without their line breaks, COUNT keys in all.
//   kelmora-bench-keys SEED COUNT
#include <app/state.h>
#include <game/phrases.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SEED COUNT\n", argv[0]);
        return 2;
    }
    seedRandom(uint32_t(std::strtoul(argv[1], nullptr, 10)));
    long left = std::strtol(argv[2], nullptr, 10);
    while (left > 0) {
        pickPhrase();
        for (const char* c = game.romajiText; *c && left > 0; ++c) {
            if (*c == '\n') continue;
            std::putchar(*c >= 'A' && *c <= 'Z' ? *c + 32 : *c);
            --left;
        }
    }
    std::putchar('\n');
    return 0;
}
