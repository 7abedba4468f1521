// Qt backend: the test seam declared in qt_testing.h (reading back and resetting).
// Implements no service of the contract. Depends on: the backend's state record.
#include <platform/qt/qt_internal.h>
#include <platform/qt/qt_testing.h>

#include <QCoreApplication>
#include <QMainWindow>

const QImage& qtRetainedImage() {
    return qtState.image;
}
QRegion qtPendingRegion() {
    QRegion region;
    for (const Rect& rc : qtState.region.rects)
        region += QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    return region;
}
int qtPaintsDelivered() {
    return qtState.paintsDelivered;
}
Window qtWindow() {
    return qtState.window.frame ? &qtState.window : nullptr;
}
QMainWindow* qtFrame() {
    return qtState.window.frame;
}
QWidget* qtDrawArea() {
    return qtState.window.area;
}

void qtResetBackend() {
    stopAllTimers();
    if (QMainWindow* frame = qtState.window.frame) {
        qtState.closing = true;
        delete frame;
        qtState.closing = false;
    }
    qtState.window = PlatformWindow{};
    qtState.image = QImage();
    regionClear(qtState.region);
    qtState.paintsDelivered = 0;
    qtState.quitPosted = false;
    qtState.quitCode = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
