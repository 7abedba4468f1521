// The painters through the Qt backend, on Qt's offscreen platform. The program starts
// as it does for the player (startProgram: class, window, fonts, pictures); the core's
// own handlers mark what changes (a key through mainWindowProc, a frame tick, a full
// invalidation), and the backend's paint delivery, updateWindow, runs the painter
// into the retained picture. Only that delivery is timed (manual time), and in the
// "/flush" variants also Qt's showing of it: the drawing widget's paintEvent and the
// offscreen platform's flush, as the event loop would run them next.
// Counters per paint: rects and pixels of the update region it had to cover, and
// heap allocations of the whole process (Qt's included) while it ran.
#include "heap_count.h"

#include <app/startup.h>
#include <game/clock.h>
#include <platform/qt/qt_testing.h>
#include <state/state.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

Window mainWindow = nullptr;

// Counts the drawing widget's paint events: the times Qt showed the retained picture.
struct PaintEventCounter final : QObject {
    long count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};
PaintEventCounter* shown = nullptr;

void showOnScreen() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

struct Tally {
    double seconds = 0;
    long paints = 0;
    long rects = 0;
    long pixels = 0;
    long allocations = 0;
    long shown = 0;
};

// Delivers the pending paint, timed; what it covered and allocated goes to tally.
double timedPaint(Tally& tally, bool flush) {
    QRegion region = qtPendingRegion();
    for (const QRect& rc : region)
        tally.pixels += long(rc.width()) * rc.height();
    tally.rects += long(region.rectCount());
    long shownBefore = shown->count;
    long before = heapAllocationCount();
    auto start = std::chrono::steady_clock::now();
    updateWindow(mainWindow);
    if (flush) showOnScreen();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    tally.allocations += heapAllocationCount() - before;
    tally.shown += shown->count - shownBefore;
    tally.seconds += seconds;
    tally.paints += 1;
    return seconds;
}

void report(benchmark::State& state, const Tally& tally, const char* prefix = "") {
    if (tally.paints == 0) return;
    double n = double(tally.paints);
    std::string p = prefix;
    state.counters[p + "rects"] = double(tally.rects) / n;
    state.counters[p + "pixels"] = double(tally.pixels) / n;
    if (heapAllocationCount() >= 0) state.counters[p + "allocs"] = double(tally.allocations) / n;
    state.counters[p + "shown"] = double(tally.shown) / n;
    if (!p.empty()) state.counters[p + "us"] = tally.seconds / n * 1e6;
}

// The play screen with a fresh game, fully painted.
void enterPlay() {
    game.screen = ScreenPlaying;
    game.transitionActive = 0;
    startGame();
    game.lastKeyCorrect = 1;
    invalidate(mainWindow, nullptr, false);
    updateWindow(mainWindow);
    showOnScreen();
}

uintptr_t correctCode() {
    char c = game.romajiText[game.cursor];
    return uint8_t(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

// A key as the player types it; its paint is timed. The last key of a phrase would
// repaint the whole window, so the phrase starts over before it.
void keyRepaint(benchmark::State& state, bool correct, bool flush) {
    enterPlay();
    Tally tally;
    for (auto _ : state) {
        if (game.romajiText[game.cursor + 1] == '\0') {
            game.cursor = 0;
            game.typedText[0] = '\0';
        }
        mainWindowProc(mainWindow, MsgChar, correct ? correctCode() : ' ', 1);
        state.SetIterationTime(timedPaint(tally, flush));
    }
    report(state, tally);
}

// Every frame of wipes from the play screen to the title, over and over: 21 closing
// frames (24 lines each), 20 opening ones (24 one-row copies each).
void wipeFrame(benchmark::State& state, bool flush) {
    enterPlay();
    game.screen = ScreenTitle;
    game.transitionActive = 1;
    game.wipePhase = 0;
    game.wipeStep = 0;
    Tally all, closing, opening;
    for (auto _ : state) {
        mainWindowProc(mainWindow, MsgTimer, TIMER_FRAME, 0);
        Tally& phase = game.wipePhase == 0 ? closing : opening;
        Tally one;
        double seconds = timedPaint(one, flush);
        for (Tally* t : {&all, &phase}) {
            t->seconds += one.seconds;
            t->paints += 1;
            t->rects += one.rects;
            t->pixels += one.pixels;
            t->allocations += one.allocations;
            t->shown += one.shown;
        }
        state.SetIterationTime(seconds);
        // The next wipe; the hand-over's full repaint folds into its first frame.
        if (!game.transitionActive) {
            game.screen = ScreenTitle;
            game.transitionActive = 1;
        }
    }
    report(state, all);
    report(state, closing, "closing_");
    report(state, opening, "opening_");
}

// The whole play screen: the picture and every text, as at the end of a phrase.
void fullPlayPaint(benchmark::State& state, bool flush) {
    enterPlay();
    Tally tally;
    for (auto _ : state) {
        invalidate(mainWindow, nullptr, false);
        state.SetIterationTime(timedPaint(tally, flush));
    }
    report(state, tally);
}

// Manual time, and beside the mean and median of the repetitions their minimum: on a
// busy machine the least disturbed repetition.
void timedInMicroseconds(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
    b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK_CAPTURE(keyRepaint, correct, true, false)->Apply(timedInMicroseconds);
BENCHMARK_CAPTURE(keyRepaint, correct_flush, true, true)->Apply(timedInMicroseconds);
BENCHMARK_CAPTURE(keyRepaint, miss, false, false)->Apply(timedInMicroseconds);
BENCHMARK_CAPTURE(keyRepaint, miss_flush, false, true)->Apply(timedInMicroseconds);
BENCHMARK_CAPTURE(wipeFrame, any, false)->Apply(timedInMicroseconds);
BENCHMARK_CAPTURE(wipeFrame, any_flush, true)->Apply(timedInMicroseconds);
BENCHMARK_CAPTURE(fullPlayPaint, play, false)->Apply(timedInMicroseconds);
BENCHMARK_CAPTURE(fullPlayPaint, play_flush, true)->Apply(timedInMicroseconds);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    PaintEventCounter counter;
    shown = &counter;
    int exitCode = 0;
    bool started = startProgram(0, &exitCode);
    mainWindow = qtWindow();
    if (!started || !mainWindow) {
        std::fprintf(stderr,
                     "qt_paint_bench: the program did not start (is another copy running?)\n");
        return 1;
    }
    qtDrawArea()->installEventFilter(&counter);
    // Let the window be exposed (Qt shows nothing before), and the opening wipe begin.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
