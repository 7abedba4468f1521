// Conformance driver for the Qt backend on Qt's offscreen platform: real time, real
// Qt events. Keys and clicks go through QTest to the frame's window, as the window
// system would hand them over (so a modal box blocks them as it blocks a user); each
// is queued, so a key given from inside the window procedure waits for the loop.
// Boxes are answered by a poll that presses Return or Esc in the box on top once it
// has been up long enough.
#include "conformance.h"

#include <platform/qt/qt_testing.h>

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <deque>
#include <thread>
#include <vector>

namespace {

struct Scripted {
    int answer;
    int upMs;
};
struct OpenBox {
    QPointer<QWidget> box;
    Scripted script;
    QElapsedTimer up;
};

constexpr int unscriptedBoxMs = 3000; // a box nobody expected is closed with Esc then

std::deque<Scripted> script;
std::vector<OpenBox> openBoxes;
QTimer* boxPoll = nullptr;
bool answerNow = false; // driverAnswerOpenBox: the box on top is answered at the next poll

void pollBoxes() {
    QWidget* top = QApplication::activeModalWidget();
    if (!top) return;
    OpenBox* known = nullptr;
    for (OpenBox& open : openBoxes)
        if (open.box == top) known = &open;
    if (!known) {
        Scripted next = {AnswerNo, unscriptedBoxMs};
        if (!script.empty()) {
            next = script.front();
            script.pop_front();
        }
        openBoxes.push_back({top, next, {}});
        openBoxes.back().up.start();
        return;
    }
    if (!answerNow && known->up.elapsed() < known->script.upMs) return;
    answerNow = false;
    Qt::Key key = known->script.answer == AnswerNo ? Qt::Key_Escape : Qt::Key_Return;
    known->box = nullptr;
    QTest::keyClick(top, key);
}

// Runs f once the loop next runs, after the input already queued.
template <typename F> void queue(F f) {
    QMetaObject::invokeMethod(qApp, f, Qt::QueuedConnection);
}

// The offscreen platform's notes that it cannot raise windows or grab the keyboard
// say nothing about the backend.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("This plugin does not support")) return;
    qt_message_output(type, context, message);
}

} // namespace

void driverInit(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietOffscreen);
    QCoreApplication::setApplicationName("kelmora-conformance");
    new QApplication(argc, argv); // lives as long as the process
    QApplication::setQuitOnLastWindowClosed(false);
}

void driverReset() {
    qtResetBackend();
    script.clear();
    openBoxes.clear();
    answerNow = false;
    if (!boxPoll) {
        boxPoll = new QTimer(qApp);
        QObject::connect(boxPoll, &QTimer::timeout, pollBoxes);
    }
    boxPoll->start(10);
}

void driverTearDown() {
    driverRunFor(10);
    boxPoll->stop();
    qtResetBackend();
    // A quit posted outside the application's loop stays with Qt, and every later
    // loop (a box's too) would end at once, as a Windows box does after
    // PostQuitMessage. The application's own loop starts and ends clear of it.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QApplication::exec();
}

bool driverWindowShown(Window) {
    return qtFrame() && QTest::qWaitForWindowActive(qtFrame());
}

void driverKey(char c) {
    queue([c] {
        if (QMainWindow* frame = qtFrame()) QTest::keyClick(frame->windowHandle(), c);
    });
}

void driverClick() {
    queue([] {
        QMainWindow* frame = qtFrame();
        if (!frame) return;
        QPoint at = qtDrawArea()->mapTo(frame, QPoint(5, 5));
        QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, at);
    });
}

// Triggered now: the backend queues the command itself, behind the input before it.
void driverCommand(uint16_t command) {
    QMainWindow* frame = qtFrame();
    if (!frame) return;
    for (QAction* action : frame->menuBar()->findChildren<QAction*>())
        if (!action->menu() && action->data().toInt() == command) return action->trigger();
}

bool driverMenuChecked(uint16_t command) {
    QMainWindow* frame = qtFrame();
    if (!frame) return false;
    for (QAction* action : frame->menuBar()->findChildren<QAction*>())
        if (!action->menu() && action->data().toInt() == command)
            return action->isCheckable() && action->isChecked();
    return false;
}

void driverCloseButton() {
    if (QMainWindow* frame = qtFrame()) frame->close();
}

void driverRunFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool driverRunUntil(const std::function<bool()>& condition, int timeoutMs) {
    timeoutMs = std::max(timeoutMs, realClockPatienceMs);
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

void driverStall(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void driverMinimise() {
    if (QMainWindow* frame = qtFrame()) frame->showMinimized();
    driverRunFor(20);
}

void driverRestore() {
    if (QMainWindow* frame = qtFrame()) frame->showNormal();
}

void driverAnswerNextBox(int answer, int upMs) {
    script.push_back({answer, upMs});
}

void driverAnswerOpenBox() {
    answerNow = true;
}

uint32_t driverPixel(int x, int y) {
    const QImage& image = qtRetainedImage();
    qreal ratio = image.devicePixelRatio();
    return uint32_t(image.pixel(int(x * ratio), int(y * ratio))) & 0xFFFFFF;
}
