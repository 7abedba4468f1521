// Browser backend: the test seam (web_testing.h).
#include <platform/web/web_internal.h>
#include <platform/web/web_testing.h>

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, pageReset, (), {
    kelmoraPage.destroyWindow();
    while (kelmoraPage.nextEvent()) {}
    document.getElementById("menubar").replaceChildren();
});
// clang-format on

} // namespace

std::vector<Rect> webPendingRegion() {
    return web.region.rects;
}

int webPaintsDelivered() {
    return web.paintsDelivered;
}

// Boxes nest: messageBox raises the depth around its own loop, so this stays true until the
// outermost box is answered.
bool webBoxUp() {
    return web.boxDepth > 0;
}

void webResetBackend() {
    pageReset();
    web = WebBackend{};
}

bool webRunUntil(const std::function<bool()>& condition, int timeoutMs) {
    double end = emscripten_get_now() + timeoutMs;
    // A timeout of 0 tests the condition but runs no turn.
    while (!condition() && emscripten_get_now() < end)
        loopTurn(end);
    // Asked again, since the last turn may have met the condition just as time ran out.
    return condition();
}
