// Conformance driver for the browser backend in headless Chromium: real time, the
// page's own handlers. Keys and clicks are DOM events dispatched to the page, which
// queues them for the backend as it does a user's (a box up, it drops them); a menu
// command, a hidden page and a shown one are queued as the page's handlers queue
// them. Boxes are the page's dialogs, answered by clicking their buttons once they
// have been up long enough. Pixels are read from the canvas.
// The program reports to the page: GoogleTest's output on the console, and when it
// ends window.kelmoraConformance = {passed, failed: [names]}.
#include "conformance.h"

#include <platform/web/web_testing.h>

#include <emscripten.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr int unscriptedBoxMs = 3000;     // a box nobody expected is answered No then
constexpr uint32_t pageVisibility = 1001; // the page's event (web_internal.h)

// clang-format off
EM_JS(void, pageDriverStart, (int unscriptedMs), {
    const driver = globalThis.kelmoraDriver || (globalThis.kelmoraDriver = {});
    driver.script = [];
    driver.open = [];
    driver.answerNow = false; // driverAnswerOpenBox: the box on top is answered at the next poll
    if (driver.poll) return;
    // Only the box on top takes its turn, as only it has the user's attention.
    driver.poll = setInterval(() => {
        const boxes = document.querySelectorAll("dialog.box[open]");
        const top = boxes[boxes.length - 1];
        if (!top) return;
        const known = driver.open.find((open) => open.box === top);
        if (!known) {
            const next = driver.script.shift() || { answer: 7, upMs: unscriptedMs };
            driver.open.push({ box: top, answer: next.answer, upMs: next.upMs, since: performance.now() });
            return;
        }
        if (known.done || (!driver.answerNow && performance.now() - known.since < known.upMs)) return;
        driver.answerNow = false;
        known.done = true;
        const buttons = top.querySelectorAll(".box-buttons button");
        (known.answer === 7 && buttons.length > 1 ? buttons[1] : buttons[0]).click();
    }, 10);
});
EM_JS(void, pageDriverStop, (), {
    clearInterval(globalThis.kelmoraDriver.poll);
    globalThis.kelmoraDriver.poll = 0;
});
EM_JS(void, pageScriptBox, (int answer, int upMs), {
    globalThis.kelmoraDriver.script.push({ answer, upMs });
});
EM_JS(void, pageAnswerOpenBox, (), { globalThis.kelmoraDriver.answerNow = true; });
EM_JS(int, pageFrameShown, (), { return document.getElementById("frame").hidden ? 0 : 1; });
EM_JS(void, pageKey, (int c), {
    const key = String.fromCharCode(c);
    document.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
});
EM_JS(void, pageClick, (), {
    const canvas = document.getElementById("client");
    const at = canvas.getBoundingClientRect();
    canvas.dispatchEvent(new MouseEvent("mousedown", {
        clientX: at.left + 5, clientY: at.top + 5, button: 0, buttons: 1, bubbles: true, cancelable: true,
    }));
});
EM_JS(void, pagePost, (int message, int wParam), { kelmoraPage.post(message, wParam, 0); });
EM_JS(void, pageCloseButton, (), { document.getElementById("caption-close").click(); });
EM_JS(int, pageItemChecked, (int command), {
    const item = document.querySelector(`#menubar .item[data-command="${command}"]`);
    return item && item.classList.contains("checked") ? 1 : 0;
});
EM_JS(int, pagePixel, (int x, int y), {
    const canvas = document.getElementById("client");
    const ratio = canvas.width / parseFloat(canvas.style.width);
    const p = canvas.getContext("2d").getImageData(Math.floor(x * ratio), Math.floor(y * ratio), 1, 1).data;
    return (p[0] << 16) | (p[1] << 8) | p[2];
});
EM_JS(void, pageReport, (int passed, const char* failed), {
    const names = UTF8ToString(failed).split("\n").filter((name) => name);
    globalThis.kelmoraConformance = { passed: passed !== 0, failed: names };
});
// clang-format on

// Tells the page how the run went once GoogleTest has printed its summary.
class PageReport : public ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        std::string failed;
        for (int i = 0; i < unit.total_test_suite_count(); ++i) {
            const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
            for (int j = 0; j < suite.total_test_count(); ++j) {
                const ::testing::TestInfo& test = *suite.GetTestInfo(j);
                if (test.result()->Failed())
                    failed += std::string(suite.name()) + "." + test.name() + "\n";
            }
        }
        pageReport(unit.Passed() ? 1 : 0, failed.c_str());
    }
};

} // namespace

void driverInit(int&, char**) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PageReport);
}

void driverReset() {
    webResetBackend();
    pageDriverStart(unscriptedBoxMs);
}

void driverTearDown() {
    driverRunFor(10);
    pageDriverStop();
    webResetBackend();
}

bool driverWindowShown(Window window) {
    return windowExists(window) && pageFrameShown();
}

void driverKey(char c) {
    pageKey(c);
}

void driverClick() {
    pageClick();
}

void driverCommand(uint16_t command) {
    pagePost(MsgCommand, command);
}

bool driverMenuChecked(uint16_t command) {
    return pageItemChecked(command) != 0;
}

void driverCloseButton() {
    pageCloseButton();
}

void driverRunFor(int ms) {
    webRunUntil([] { return false; }, ms);
}

bool driverRunUntil(const std::function<bool()>& condition, int timeoutMs) {
    return webRunUntil(condition, std::max(timeoutMs, realClockPatienceMs));
}

void driverStall(int ms) {
    double end = emscripten_get_now() + ms;
    while (emscripten_get_now() < end) {
    }
}

void driverMinimise() {
    pagePost(pageVisibility, 1);
    driverRunFor(20);
}

void driverRestore() {
    pagePost(pageVisibility, 0);
}

void driverAnswerNextBox(int answer, int upMs) {
    pageScriptBox(answer, upMs);
}

void driverAnswerOpenBox() {
    pageAnswerOpenBox();
}

uint32_t driverPixel(int x, int y) {
    return uint32_t(pagePixel(x, y));
}
