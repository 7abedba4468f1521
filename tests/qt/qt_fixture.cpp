// The Qt backend tests' entry point and shared window fixture.
#include "qt_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

// Static, since testWindowProc is a free function with no fixture object to reach; the contents
// outlive a test, so SetUp clears them.
std::vector<Event> QtWindowTest::log;
Handler QtWindowTest::handler;

int32_t testWindowProc(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Logged before the handler runs, so events sent from inside a handler follow the one that
    // caused them.
    QtWindowTest::log.push_back({message, wParam});
    // The test itself reads the log: a copy, since a handler may replace itself.
    Handler current = QtWindowTest::handler;
    if (current) return current(window, message, wParam, lParam);
    return defaultWindowProc(window, message, wParam, lParam);
}

namespace {

const MenuEntry testMenu[] = {
    {MenuDropDown, "&File", 0},
    {MenuItem, "&Open", 1},
    {MenuBarCommand, "&Quit", 2},
};

// The offscreen platform's notes that it cannot raise windows or grab the keyboard
// (menus try both) say nothing about the backend.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("This plugin does not support")) return;
    qt_message_output(type, context, message);
}

} // namespace

// The log is emptied before the window exists, so events from creating and showing it stay in the
// log when the test body starts.
void QtWindowTest::SetUp() {
    log.clear();
    handler = nullptr;
    qtResetBackend();
    ASSERT_NE(registerWindowClass({testWindowProc, "test window", "MYICON", testMenu, 3}), 0);
    window = createWindow("test window", "KelmoraTyping", 640, 480);
    ASSERT_NE(window, nullptr);
    showWindow(window, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(qtFrame()));
}

void QtWindowTest::TearDown() {
    runFor(10);
    handler = nullptr;
    qtResetBackend();
}

void QtWindowTest::runFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool QtWindowTest::runUntil(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The predicate is asked first: if it already holds, no event is processed.
    while (!pred() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // This last call tells success from timeout, so the predicate must bear being asked twice in a
    // row.
    return pred();
}

std::vector<Event> QtWindowTest::eventsOf(uint32_t message) {
    std::vector<Event> found;
    for (const Event& event : log)
        if (event.message == message) found.push_back(event);
    return found;
}

QColor QtWindowTest::pixel(int x, int y) {
    const QImage& image = qtRetainedImage();
    qreal ratio = image.devicePixelRatio();
    // Client coordinates are scaled to image pixels and truncated: at ratio 1.5, (11, 10) reads
    // (16, 15).
    return QColor(image.pixel(int(x * ratio), int(y * ratio)));
}

int main(int argc, char** argv) {
    // Set before QApplication is constructed, which picks its platform then; a value given by the
    // caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietOffscreen);
    QCoreApplication::setApplicationName("kelmora-typing");
    QApplication application(argc, argv);
    // Otherwise closing a test's only window could make Qt quit by itself.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
