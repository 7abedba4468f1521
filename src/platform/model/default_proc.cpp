// The Windows model: defaultWindowProc, what DefWindowProc does with the messages the
// core leaves to it, over the contract's own services. A backend on the system's
// own model (Win32) hands them to the system instead.
#include <platform/platform.h>

int32_t defaultWindowProc(Window window, uint32_t message, uintptr_t, intptr_t) {
    if (!windowExists(window)) return 0;
    if (message == MsgPaint) { // validates, so the paint is not delivered again
        Rect rcPaint{};
        endPaint(window, beginPaint(window, &rcPaint));
    } else if (message == MsgClose) {
        destroyWindow(window);
    }
    return 0;
}
