// Types keys into the focused window through the X server's XTEST extension at a
// fixed rate, and logs when each press was sent, so that the time from a press to
// the program's next drawing (xwatch's log) can be read off: key to screen. The
// same for any program. Each key is a press and, half an interval later, a release;
// presses are INTERVAL milliseconds apart whatever the program does.
//
//   kelmora-bench-xkeys LOG INTERVAL-MS KEYS
//
// KEYS: printable ASCII characters as typed on a US layout (Shift where needed), and
// \t for Tab. LOG gets one line per key: "press <monotonic-us> <character code>".
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr xcb_keysym_t keysymTab = 0xFF09;
constexpr xcb_keysym_t keysymShift = 0xFFE1;

struct KeyMap {
    xcb_keycode_t first = 0;
    int perCode = 0, count = 0;
    const xcb_keysym_t* syms = nullptr;
};

// The keycode whose unshifted (column 0) or shifted (column 1) symbol is sym.
bool findKey(const KeyMap& map, xcb_keysym_t sym, xcb_keycode_t* code, bool* shift) {
    for (int column = 0; column < 2 && column < map.perCode; ++column)
        for (int i = 0; i < map.count; ++i)
            if (map.syms[i * map.perCode + column] == sym) {
                *code = xcb_keycode_t(map.first + i);
                *shift = column == 1;
                return true;
            }
    return false;
}

long long monotonicUs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

void sleepUntil(long long us) {
    timespec at{time_t(us / 1000000), long(us % 1000000) * 1000};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
}

void fake(xcb_connection_t* x, uint8_t type, xcb_keycode_t code) {
    xcb_test_fake_input(x, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s LOG INTERVAL-MS KEYS\n", argv[0]);
        return 2;
    }
    FILE* log = std::fopen(argv[1], "w");
    if (!log) {
        std::perror(argv[1]);
        return 2;
    }
    long long interval = std::atoll(argv[2]) * 1000;
    std::string keys;
    for (const char* c = argv[3]; *c; ++c) {
        if (c[0] == '\\' && c[1] == 't') {
            keys += '\t';
            ++c;
        } else {
            keys += *c;
        }
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "xkeys: cannot open the display\n");
        return 2;
    }
    const xcb_setup_t* setup = xcb_get_setup(x);
    KeyMap map;
    map.first = setup->min_keycode;
    map.count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        x, xcb_get_keyboard_mapping(x, map.first, uint8_t(map.count)), nullptr);
    if (!mapping) return 2;
    map.perCode = mapping->keysyms_per_keycode;
    map.syms = xcb_get_keyboard_mapping_keysyms(mapping);
    xcb_keycode_t shiftCode = 0;
    bool unused = false;
    findKey(map, keysymShift, &shiftCode, &unused);

    long long next = monotonicUs();
    for (char c : keys) {
        xcb_keysym_t sym = c == '\t' ? keysymTab : xcb_keysym_t(uint8_t(c));
        xcb_keycode_t code = 0;
        bool shift = false;
        if (!findKey(map, sym, &code, &shift)) {
            std::fprintf(stderr, "xkeys: no key for '%c'\n", c);
            continue;
        }
        sleepUntil(next);
        if (shift) fake(x, XCB_KEY_PRESS, shiftCode);
        long long pressed = monotonicUs();
        fake(x, XCB_KEY_PRESS, code);
        xcb_flush(x);
        std::fprintf(log, "press %lld %d\n", pressed, int(uint8_t(c)));
        std::fflush(log);
        sleepUntil(next + interval / 2);
        fake(x, XCB_KEY_RELEASE, code);
        if (shift) fake(x, XCB_KEY_RELEASE, shiftCode);
        xcb_flush(x);
        next += interval;
    }
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr)); // all sent
    std::fclose(log);
    xcb_disconnect(x);
    return 0;
}
