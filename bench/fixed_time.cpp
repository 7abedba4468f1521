// Preloaded into the program for the whole-process run: time() answers the calendar
// second in KELMORA_BENCH_TIME, so the game seeds its phrase generator with a known
// value and the run can type the phrases it will show (kelmora-bench-keys).
#include <cstdlib>
#include <ctime>

extern "C" std::time_t time(std::time_t* out) noexcept {
    const char* fixed = std::getenv("KELMORA_BENCH_TIME");
    std::time_t now = fixed ? std::time_t(std::strtoll(fixed, nullptr, 10)) : 0;
    if (!fixed) {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        now = ts.tv_sec;
    }
    if (out) *out = now;
    return now;
}
