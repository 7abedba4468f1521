// Prints the keys that type the phrases of a game in Hepburn (as the game takes them
// with every romaji spelling accepted), for a game whose generator was seeded with
// SEED: the phrases one after the other, in lower case, COUNT phrases.
//   kelmora-hepburn-keys SEED COUNT
#include <support/hepburn.h>

#include <game/phrases.h>
#include <state/state.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SEED COUNT\n", argv[0]);
        return 2;
    }
    seedRandom(uint32_t(std::strtoul(argv[1], nullptr, 10)));
    for (long left = std::strtol(argv[2], nullptr, 10); left > 0; --left) {
        pickPhrase();
        for (char c : keysFor(game.romajiText, hepburnUnit))
            std::putchar(std::tolower(static_cast<unsigned char>(c)));
    }
    std::putchar('\n');
    return 0;
}
