// Qt backend: the order of events, paint delivery, timers and the message loop.
//
// Implements: invalidate, updateWindow, runMessageLoop, postQuit, setTimer, killTimer,
// systemMs, calendarSeconds, defaultWindowProc.
// How: input (keys, buttons) reaches the core straight from Qt's event handlers, menu
// commands and close requests as queued calls; paints and timer ticks wait for the
// "pump", a low-priority posted event, so they come only once Qt has handed over the
// input that waits. Each pump delivers one message: a paint if the update region is
// not empty and the window can be seen, else the earliest pending tick. A QTimer only
// marks its tick pending, so periods missed while busy fold into one tick, and no box
// is ever opened from inside a QTimer's own handler (that would stall the timer).
// Cannot: tell input that the X server has not yet handed to Qt from no input at all.
// Depends on: Qt 6 Core and Widgets.
//
// Checklist of the contract on this backend (tests/conformance runs the rules here):
//  1 order      input straight from Qt's handlers; paints and ticks from the low-priority
//               pump (below), a paint before a tick; the update region is a QRegion;
//               a pending tick absorbs the periods missed while busy.
//  2 clipping   beginPaint clips the QPainter to the region (qt_paint.cpp); the picture
//               is the backend's own QImage, so what lies outside stays; createWindow
//               and a restore start from black.
//  3 unvalidated the region stays set, and the pump is posted again.
//  4 minimised  paintDeliverable skips a minimised frame; MainFrame::changeEvent
//               invalidates all with erase on restore (qt_window.cpp).
//  5 boxes      QMessageBox::exec (qt_system.cpp): its loop runs the pump; Qt blocks the
//               window's input and inputHeld drops what still arrives; queued menu
//               commands and closes are dropped while a box is up.
//  6 destroy    destroyWindow dispatches MsgDestroy itself, then lets the frame go
//               later; postQuit ends QApplication::exec (a quit posted outside that
//               loop stays with Qt: every later loop, a box's too, ends at once).
//  window       qt_window.cpp: QMainWindow, fixed-size drawing widget, Qt menu bar;
//               the window manager's own window menu sends no MsgInitMenuPopup.
//  paint        qt_paint.cpp: QPainter on the retained QImage at the device pixel ratio.
//  resources    qt_paint.cpp: QFont (Japanese fallbacks for the MS faces), pictures
//               as Qt resources; menu items are QActions.
//  time         here: QTimer (precise), steady_clock, time().
//  boxes, sound qt_system.cpp: QMessageBox; libcanberra, the X bell as fallback.
//  process      qt_system.cpp: QLockFile guard, Qt's application path, records in the
//               user's data folder through src/platform/ini.
#include <platform/qt/qt_internal.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <ctime>

QtBackend qtState;

namespace {

const QEvent::Type pumpEventType = QEvent::Type(QEvent::registerEventType());

bool windowAlive() {
    return qtState.window.frame != nullptr;
}

bool paintDeliverable() {
    QMainWindow* frame = qtState.window.frame;
    return frame && frame->isVisible() && !frame->isMinimized() && !qtState.updateRegion.isEmpty();
}

QtTimer* findTimer(uint32_t id) {
    for (QtTimer& timer : qtState.timers)
        if (timer.id == id) return &timer;
    return nullptr;
}

QtTimer* earliestTick() {
    QtTimer* first = nullptr;
    for (QtTimer& timer : qtState.timers)
        if (timer.pending && (!first || timer.dueOrder < first->dueOrder)) first = &timer;
    return first;
}

void deliverPaint() {
    ++qtState.paintsDelivered;
    dispatch(MsgPaint, 0, 0);
}

// One message per pump, as a Windows loop takes one message per fetch: the boxes'
// nested loops pump too, so paints and ticks go on under a box.
void runPump() {
    qtState.pumpPosted = false;
    if (!windowAlive()) return;
    if (paintDeliverable()) {
        deliverPaint();
    } else if (QtTimer* tick = earliestTick()) {
        tick->pending = false;
        dispatch(MsgTimer, tick->id, 0);
    }
    if (paintDeliverable() || earliestTick()) schedulePump();
}

class Pump final : public QObject {
  protected:
    void customEvent(QEvent* event) override {
        if (event->type() == pumpEventType) runPump();
    }
};

QObject* pumpObject() {
    if (!qtState.pump) qtState.pump = new Pump;
    return qtState.pump;
}

} // namespace

int32_t dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!windowAlive()) return 0;
    return qtState.windowProc(&qtState.window, message, wParam, lParam);
}

void schedulePump() {
    if (qtState.pumpPosted) return;
    qtState.pumpPosted = true;
    QCoreApplication::postEvent(pumpObject(), new QEvent(pumpEventType), Qt::LowEventPriority);
}

bool inputHeld() {
    return QApplication::activeModalWidget() != nullptr;
}

void postInput(void (*deliver)(uintptr_t), uintptr_t argument) {
    QMetaObject::invokeMethod(
        pumpObject(),
        [deliver, argument] {
            if (windowAlive() && !inputHeld()) deliver(argument);
        },
        Qt::QueuedConnection);
}

void stopAllTimers() {
    for (QtTimer& timer : qtState.timers)
        delete timer.timer;
    qtState.timers.clear();
}

void invalidate(Window window, const Rect* rc, bool erase) {
    if (window != &qtState.window || !windowAlive()) return;
    QRect area = clientRect();
    if (rc) area &= QRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
    if (area.isEmpty()) return;
    qtState.updateRegion += area;
    if (erase) qtState.erasePending = true;
    schedulePump();
}

void updateWindow(Window window) {
    if (window != &qtState.window) return;
    if (paintDeliverable()) deliverPaint();
    if (paintDeliverable()) schedulePump();
}

int runMessageLoop() {
    if (!qtState.quitPosted) QApplication::exec();
    // The frame destroyWindow let go is deleted before the application is.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return qtState.quitCode;
}

void postQuit(int exitCode) {
    qtState.quitPosted = true;
    qtState.quitCode = exitCode;
    QCoreApplication::exit(exitCode);
}

uint32_t setTimer(Window window, uint32_t id, uint32_t periodMs) {
    if (window != &qtState.window || !windowAlive()) return 0;
    QtTimer* slot = findTimer(id);
    if (!slot) {
        qtState.timers.push_back(QtTimer{id, new QTimer(pumpObject()), false, 0});
        slot = &qtState.timers.back();
        slot->timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(slot->timer, &QTimer::timeout, [id] {
            QtTimer* timer = findTimer(id);
            if (!timer || timer->pending) return;
            timer->pending = true;
            timer->dueOrder = ++qtState.tickOrder;
            schedulePump();
        });
    }
    slot->pending = false;
    slot->timer->start(int(periodMs));
    return id == 0 ? 1 : id;
}

bool killTimer(Window window, uint32_t id) {
    if (window != &qtState.window) return false;
    for (auto it = qtState.timers.begin(); it != qtState.timers.end(); ++it) {
        if (it->id != id) continue;
        delete it->timer;
        qtState.timers.erase(it);
        return true;
    }
    return false;
}

uint32_t systemMs() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int64_t calendarSeconds() {
    return int64_t(std::time(nullptr));
}

int32_t defaultWindowProc(Window window, uint32_t message, uintptr_t, intptr_t) {
    switch (message) {
    case MsgPaint: { // validates, as Windows does, so the paint is not delivered again
        Rect rc{};
        endPaint(window, beginPaint(window, &rc));
        return 0;
    }
    case MsgClose: destroyWindow(window); return 0;
    default: return 0;
    }
}
