// Qt backend: the order of events, paint delivery, timers and the message loop.
//
// Implements: invalidate, updateWindow, runMessageLoop, postQuit, setTimer, killTimer,
// quietTimer, systemMs, calendarSeconds; the region, the grid arithmetic, the order of
// paints and ticks and defaultWindowProc are the model's (src/platform/model).
// How: input (keys, buttons) reaches the core straight from Qt's event handlers, menu
// commands and close requests as queued calls; paints and timer ticks wait for the
// "pump", which runs at the end of the event loop's turn (the dispatcher's awake and
// aboutToBlock signals), so they come only once Qt has handed over the input of that
// turn, and with no event or wakeup of their own (asked for outside a running loop, at
// start-up or by tests driving the loop by hand, they take the posted event below).
// Each pump delivers one message: a paint if the update region is not empty and the
// window can be seen, else the earliest pending tick; when more waits, a low-priority
// posted event runs the next pump, so input that arrives in between goes first. A
// QTimer only marks its tick pending, so periods missed while busy fold into one tick,
// and no box is ever opened from inside a QTimer's own handler (that would stall the
// timer). A quiet timer's QTimer is stopped; cleared, a single shot to the next point
// of its grid starts it again in phase.
// Cannot: tell input that the X server has not yet handed to Qt from no input at all.
// Depends on: Qt 6 Core and Widgets, the Windows model.
#include <platform/model/order.h>
#include <platform/model/timers.h>
#include <platform/qt/qt_internal.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QThread>
#include <QTimer>

#include <algorithm>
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
    return frame && frame->isVisible() && !frame->isMinimized() && !qtState.region.rects.empty();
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

void postPump() {
    if (qtState.pumpPosted) return;
    qtState.pumpPosted = true;
    QCoreApplication::postEvent(qtState.pump, new QEvent(pumpEventType), Qt::LowEventPriority);
}

// One message per pump, as a Windows loop takes one message per fetch: the boxes'
// nested loops pump too, so paints and ticks go on under a box.
void runPump() {
    qtState.pumpWanted = false;
    if (!windowAlive()) return;
    QtTimer* tick = earliestTick();
    switch (nextTurn(false, paintDeliverable(), tick != nullptr)) { // input came from Qt
    case Turn::Paint: deliverPaint(); break;
    case Turn::Timer:
        tick->pending = false;
        dispatch(MsgTimer, tick->id, 0);
        break;
    default: break;
    }
    if (paintDeliverable() || earliestTick()) postPump();
}

// The end of a turn of the loop (or of a box's loop): what the turn's events asked for.
void onLoopTurn() {
    if (qtState.pumpWanted && !qtState.pumpPosted) runPump();
}

class Pump final : public QObject {
  protected:
    void customEvent(QEvent* event) override {
        if (event->type() != pumpEventType) return;
        qtState.pumpPosted = false;
        runPump();
    }
};

QObject* pumpObject() {
    if (qtState.pump) return qtState.pump;
    qtState.pump = new Pump;
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance()) {
        QObject::connect(loop, &QAbstractEventDispatcher::awake, qtState.pump, onLoopTurn);
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, qtState.pump, onLoopTurn);
    }
    return qtState.pump;
}

int64_t steadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void onTimeout(uint32_t id) {
    QtTimer* timer = findTimer(id);
    if (!timer) return;
    if (timer->aligning) { // back in phase: periodic from this grid point on
        timer->aligning = false;
        timer->timer->setSingleShot(false);
        timer->timer->start(int(timer->periodMs));
    }
    if (timer->pending) return;
    timer->pending = true;
    timer->dueOrder = ++qtState.tickOrder;
    qtState.pumpWanted = true; // a timeout is always part of a turn of the loop
}

// The first tick after a quiet spell: at the next point of the grid setTimer began.
void restartInPhase(QtTimer& timer) {
    int64_t period = int64_t(timer.periodMs) * 1000000;
    int64_t now = steadyNs();
    int64_t next = nextGridPoint(timer.startedNs, period, now);
    int delayMs = int((next - now + 999999) / 1000000);
    timer.aligning = true;
    timer.timer->setSingleShot(true);
    timer.timer->start(delayMs);
}

} // namespace

int32_t dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!windowAlive()) return 0;
    return qtState.windowProc(&qtState.window, message, wParam, lParam);
}

// Asked from inside a running loop: by the end of this turn, after the turn's input.
// Outside one (start-up, tests driving the loop by hand) the turn may not come, and
// input may already wait: the posted event, behind that input.
void schedulePump() {
    pumpObject();
    if (QThread::currentThread()->loopLevel() > 0)
        qtState.pumpWanted = true;
    else
        postPump();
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
    QRect client = clientRect();
    if (regionAdd(qtState.region, rc, client.width(), client.height(), erase)) schedulePump();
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
        qtState.timers.push_back(QtTimer{id, new QTimer(pumpObject())});
        slot = &qtState.timers.back();
        slot->timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(slot->timer, &QTimer::timeout, [id] { onTimeout(id); });
    }
    slot->pending = false;
    slot->quiet = false;
    slot->aligning = false;
    slot->periodMs = std::max(periodMs, minTimerPeriodMs);
    slot->startedNs = steadyNs();
    slot->timer->setSingleShot(false);
    slot->timer->start(int(slot->periodMs));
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

// Quiet: the QTimer stops, so nothing wakes for it; a tick already pending would
// change nothing and is dropped.
void quietTimer(Window window, uint32_t id, bool quiet) {
    QtTimer* timer = window == &qtState.window ? findTimer(id) : nullptr;
    if (!timer || timer->quiet == quiet) return;
    timer->quiet = quiet;
    if (quiet) {
        timer->pending = false;
        timer->aligning = false;
        timer->timer->stop();
    } else {
        restartInPhase(*timer);
    }
}

uint32_t systemMs() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int64_t calendarSeconds() {
    return int64_t(std::time(nullptr));
}
