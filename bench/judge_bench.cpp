// The cost of one judged key (correct and miss) and of a whole simulated game.
// Every allocation is counted: the key path must make none.
#include <app/state.h>
#include <game/clock.h>
#include <game/judge.h>
#include <platform/sim/sim.h>
#include <view/layout.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    simBoot();
    startGame();
    game.screen = ScreenPlaying;
    game.transitionActive = 0;
}

char keyFor(char romaji) { return romaji >= 'A' && romaji <= 'Z' ? char(romaji + 32) : romaji; }

void judgeCorrectKey(benchmark::State& state) {
    setUpPlay();
    Window window = simWindow();
    long before = allocations.load();
    for (auto _ : state) {
        normaliseKey(uint8_t(keyFor(game.romajiText[game.cursor])));
        judgeKey(window);
    }
    state.counters["allocations"] = double(allocations.load() - before);
}
BENCHMARK(judgeCorrectKey);

void judgeMissedKey(benchmark::State& state) {
    setUpPlay();
    Window window = simWindow();
    long before = allocations.load();
    for (auto _ : state) {
        normaliseKey(' ');
        judgeKey(window);
    }
    state.counters["allocations"] = double(allocations.load() - before);
}
BENCHMARK(judgeMissedKey);

// Boot, the opening wipe, Enter, the wipe, the countdown and 120 seconds of play
// at ten correct keys a second, on the virtual clock.
void wholeGame(benchmark::State& state) {
    for (auto _ : state) {
        game = GameState{};
        rcRomaji.left = rcTyped.left = 0;
        simReset(benchConfig());
        simBoot();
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
