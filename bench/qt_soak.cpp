// Games back to back through the Qt backend, on Qt's offscreen platform, as fast as
// they paint: the program starts as for the player, and the core's own handlers get
// what the loop would deliver (frame ticks through a wipe, clock ticks, keys at 8 a
// clock tick, every 16th a miss), each followed by the backend's paint delivery
// (updateWindow). The generator is seeded with a fixed second and no clock is read:
// the games are the same on every run.
// After each game: the heap blocks of the whole process still live (Qt's, fontconfig's,
// FreeType's and ours) and their bytes, what malloc holds from the system, Pss_Anon,
// and how many of the phrases the games have shown so far, since Qt keeps the glyphs
// and the text layouts it has drawn.
//   kelmora-bench-qt-soak [GAMES]   (100 by default); figures on standard output
#include "heap_count.h"

#include <app/startup.h>
#include <game/phrases.h>
#include <platform/qt/qt_testing.h>
#include <state/state.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

Window mainWindow = nullptr;
bool phraseShown[PHRASE_COUNT] = {}; // (no container: the heap measured stays the program's)
int phrasesShown = 0;

// What the loop does after a message: the pending paint, then what Qt posted (deferred
// deletions among them). No timers: they would read the real clock.
void deliver(uint32_t message, uintptr_t wParam) {
    mainWindowProc(mainWindow, message, wParam, 0);
    updateWindow(mainWindow);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void throughWipe() {
    while (game.transitionActive)
        deliver(MsgTimer, TIMER_FRAME);
}

void playOneGame() {
    deliver(MsgChar, 13); // title -> the game
    throughWipe();
    while (game.screen == ScreenCountdown)
        deliver(MsgTimer, TIMER_CLOCK);
    for (long key = 1; game.screen == ScreenPlaying; ++key) {
        if (!phraseShown[game.phraseIndex]) {
            phraseShown[game.phraseIndex] = true;
            ++phrasesShown;
        }
        char c = game.romajiText[game.cursor];
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
        deliver(MsgChar, key % 16 == 0 ? uint8_t('#') : uint8_t(c));
        if (key % 8 == 0) deliver(MsgTimer, TIMER_CLOCK);
    }
    deliver(MsgChar, 13); // the records
    throughWipe();
    deliver(MsgChar, 13); // the title
    throughWipe();
}

long pssAnonKb() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string word;
    while (rollup >> word)
        if (word == "Pss_Anon:") {
            long kb = 0;
            rollup >> kb;
            return kb;
        }
    return -1;
}

void report(const char* what, int number) {
    struct mallinfo2 info = mallinfo2();
    std::printf("%s %d %ld %ld %zu %ld %d\n", what, number, heapLiveBlocks(), heapLiveBytes(),
                info.arena + info.hblkhd, pssAnonKb(), phrasesShown);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    int games = argc > 1 ? std::atoi(argv[1]) : 100;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int exitCode = 0;
    bool started = startProgram(0, &exitCode);
    mainWindow = qtWindow();
    if (!started || !mainWindow) {
        std::fprintf(stderr, "qt_soak: the program did not start (is another copy running?)\n");
        return 1;
    }
    // The window exposed, then the opening wipe to its end.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    throughWipe();
    seedRandom(1700000000);
    std::printf("qt-soak: %d games through the Qt backend (offscreen); after each: live heap"
                " blocks, their bytes, malloc's bytes from the system, Pss_Anon kB, phrases"
                " shown so far (of %d)\n",
                games, PHRASE_COUNT);
    report("started", 0);
    for (int g = 1; g <= games; ++g) {
        playOneGame();
        report("game", g);
        if (game.screen != ScreenTitle) {
            std::fprintf(stderr, "qt_soak: game %d did not end on the title\n", g);
            return 1;
        }
    }
    return 0;
}
