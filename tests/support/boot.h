// The program started on the simulated platform as programMain starts it, up to its
// message loop; the test or benchmark then drives the loop itself.
#pragma once

#include <app/startup.h>
#include <platform/sim/sim.h>

// startProgram (the guard, the class with the core's procedure, the window shown),
// then what is pending delivered; true when a window exists.
inline bool bootGame(int showCommand = 0) {
    int exitCode = 0;
    bool started = startProgram(showCommand, &exitCode);
    if (started && simWindow()) simPump();
    return started && simWindow() != nullptr;
}
