// Conformance driver for the simulated backend: input, time and boxes through the
// test-driving API of sim.h, on the virtual clock.
// Input given from outside the window procedure is delivered at once (nothing else
// waits then); a key given from inside it is posted, as a key pressed while the
// program is busy. Clicks and commands from inside the procedure are dropped by the
// simulated platform, which takes them only from the driver's top level. Texts are
// drawn as solid cells (SimConfig::textCells), so where they land can be read back.
#include "conformance.h"

#include <platform/sim/sim.h>

void driverInit(int&, char**) {}

void driverReset() {
    SimConfig config;
    config.textCells = true; // texts land in the framebuffer, as cells, for the text rule
    simReset(config);
}

void driverTearDown() {}

bool driverWindowShown(Window window) {
    return windowExists(window) && !simMinimised();
}

void driverKey(char c) {
    if (simDispatching())
        simPostChar(uint8_t(c));
    else
        simChar(uint8_t(c));
}
void driverClick() {
    simLeftClick();
}
void driverCommand(uint16_t command) {
    simCommand(command);
}
bool driverMenuChecked(uint16_t command) {
    return simMenuChecked(command);
}
void driverCloseButton() {
    simCloseButton();
}

void driverRunFor(int ms) {
    simAdvance(uint32_t(ms));
}

bool driverRunUntil(const std::function<bool()>& condition, int timeoutMs) {
    simPump();
    for (int ms = 0; ms < timeoutMs && !condition(); ++ms)
        simAdvance(1);
    return condition();
}

void driverStall(int ms) {
    simStall(uint32_t(ms));
}

void driverMinimise() {
    simMinimise();
}
void driverRestore() {
    simRestore();
}

void driverAnswerNextBox(int answer, int upMs) {
    simQueueBoxAnswer(answer, uint32_t(upMs));
}

void driverAnswerOpenBox() {
    simAnswerOpenBox();
}

uint32_t driverPixel(int x, int y) {
    return simPixel(x, y);
}
