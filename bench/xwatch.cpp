// Starts a program and logs, with the time since the start, what it does on the X
// display: the top-level windows it creates and maps, and every rectangle it draws
// into them, as the X server's DAMAGE extension reports it. The same for any program,
// so ours and the peers are measured alike. Meant for a display of its own with no
// window manager: top-level windows are then children of the root window.
//
//   kelmora-bench-xwatch LOG program [arguments...]
//
// LOG gets one line per event, "ms event window [x y width height] [server-ms]":
//   0.000 start <pid> <realtime-us> <monotonic-us>   create <w> x y w h   map <w>
//   damage <w> x y w h server-ms                       exit <status>
// It ends when the program ends (its exit status is ours), or on SIGTERM/SIGINT,
// which it passes on to the program.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

timespec started;
volatile sig_atomic_t stopSignal = 0;

double msSinceStart() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - started.tv_sec) * 1e3 + double(now.tv_nsec - started.tv_nsec) / 1e6;
}

void onStop(int signal) {
    stopSignal = signal;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LOG program [arguments...]\n", argv[0]);
        return 2;
    }
    FILE* log = std::fopen(argv[1], "w");
    if (!log) {
        std::perror(argv[1]);
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "xwatch: cannot open the display\n");
        return 2;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "xwatch: the display has no DAMAGE extension\n");
        return 2;
    }
    free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr)); // the mask is set

    std::signal(SIGTERM, onStop);
    std::signal(SIGINT, onStop);
    timespec wall;
    clock_gettime(CLOCK_REALTIME, &wall);
    clock_gettime(CLOCK_MONOTONIC, &started);
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    std::fprintf(log, "%.3f start %d %lld %lld\n", msSinceStart(), int(child),
                 (long long)wall.tv_sec * 1000000 + wall.tv_nsec / 1000,
                 (long long)started.tv_sec * 1000000 + started.tv_nsec / 1000);
    std::fflush(log);

    int status = 0;
    bool passedOn = false;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        if (stopSignal && !passedOn) {
            kill(child, stopSignal);
            passedOn = true;
        }
        if (waitpid(child, &status, WNOHANG) == child) break;
        if (poll(&fd, 1, 50) < 0 && errno != EINTR) break;
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            double ms = msSinceStart();
            uint8_t type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
                std::fprintf(log, "%.3f create %u %d %d %u %u\n", ms, e->window, e->x, e->y,
                             e->width, e->height);
                xcb_damage_create(x, xcb_generate_id(x), e->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(x);
            } else if (type == XCB_MAP_NOTIFY) {
                auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
                std::fprintf(log, "%.3f map %u\n", ms, e->window);
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                std::fprintf(log, "%.3f damage %u %d %d %u %u %u\n", ms, e->drawable, e->area.x,
                             e->area.y, e->area.width, e->area.height, e->timestamp);
            }
            free(event);
        }
        std::fflush(log);
        if (xcb_connection_has_error(x)) break;
    }
    std::fprintf(log, "%.3f exit %d\n", msSinceStart(), status);
    std::fclose(log);
    xcb_disconnect(x);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
