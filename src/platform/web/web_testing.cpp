// Browser backend: the test seam (web_testing.h).
#include <platform/web/web_internal.h>
#include <platform/web/web_testing.h>

void webSetWindowProc(WebWindowProc proc) {
    web.windowProc = proc ? proc : mainWindowProc;
}

std::vector<Rect> webPendingRegion() {
    return web.region;
}

int webPaintsDelivered() {
    return web.paintsDelivered;
}

bool webBoxUp() {
    return web.boxDepth > 0;
}
