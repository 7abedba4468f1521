// The cost of one judged key (correct and miss) and of a whole simulated game.
// Every allocation is counted: the key path must make none.
#include <game/clock.h>
#include <game/judge.h>
#include <layout/layout.h>
#include <platform/sim/sim.h>
#include <state/state.h>
#include <support/boot.h>

#include <benchmark/benchmark.h>

#include "counting_alloc.h"

namespace {

// A booted program on the play screen with a phrase loaded.
SimConfig benchConfig() {
    SimConfig config;
    config.recordsDir = "/tmp/kelmora-bench";
    return config;
}

void setUpPlay() {
    game = GameState{};
    simReset(benchConfig());
    bootGame();
    startGame();
    game.screen = ScreenPlaying;
    game.transitionActive = 0;
}

char keyFor(char romaji) {
    return romaji >= 'A' && romaji <= 'Z' ? char(romaji + 32) : romaji;
}

void judgeCorrectKey(benchmark::State& state) {
    setUpPlay();
    Window window = simWindow();
    long before = allocationCount();
    for (auto _ : state) {
        normaliseKey(uint8_t(keyFor(game.romajiText[game.cursor])));
        judgeKey(window);
    }
    state.counters["allocationsPerKey"] =
        benchmark::Counter(double(allocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(judgeCorrectKey);

// The same with every romaji spelling accepted, typing what the prompt shows.
void judgeCorrectKeyAnySpelling(benchmark::State& state) {
    setUpPlay();
    game.anySpelling = 1;
    startGame();
    Window window = simWindow();
    long before = allocationCount();
    for (auto _ : state) {
        normaliseKey(uint8_t(keyFor(game.promptText[game.echoLength])));
        judgeKey(window);
    }
    state.counters["allocationsPerKey"] =
        benchmark::Counter(double(allocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(judgeCorrectKeyAnySpelling);

void judgeMissedKey(benchmark::State& state) {
    setUpPlay();
    Window window = simWindow();
    long before = allocationCount();
    for (auto _ : state) {
        normaliseKey(' ');
        judgeKey(window);
    }
    state.counters["allocationsPerKey"] =
        benchmark::Counter(double(allocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(judgeMissedKey);

// Boot, the opening wipe, Enter, the wipe, the countdown and 120 seconds of play
// at ten correct keys a second, on the virtual clock.
void wholeGame(benchmark::State& state) {
    for (auto _ : state) {
        game = GameState{};
        rcRomaji.left = rcTyped.left = 0;
        simReset(benchConfig());
        bootGame();
        simAdvance(1300);
        simChar(13);
        simAdvance(2100 + 4000);
        while (game.screen == ScreenPlaying) {
            simChar(uint8_t(keyFor(game.romajiText[game.cursor])));
            simAdvance(100);
        }
        benchmark::DoNotOptimize(game.score);
    }
}
BENCHMARK(wholeGame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
