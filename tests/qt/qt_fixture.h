// Shared set-up of the Qt backend's tests: a window of the backend driven by a test
// window procedure that logs every event and hands chosen ones to the test.
#pragma once

#include <platform/platform.h>
#include <platform/qt/qt_testing.h>

#include <QColor>
#include <QMainWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct Event {
    uint32_t message;
    uintptr_t wParam;
};

// What the test procedure does with an event; unset: the platform's default.
using Handler = std::function<int32_t(Window, uint32_t, uintptr_t, intptr_t)>;

class QtWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs Qt's loop for ms milliseconds.
    static void runFor(int ms);
    // Runs Qt's loop until pred holds, at most timeoutMs; returns pred().
    static bool runUntil(const std::function<bool()>& pred, int timeoutMs = 2000);
    // Events of this kind logged so far.
    static std::vector<Event> eventsOf(uint32_t message);
    // The retained picture at client pixel (x, y).
    static QColor pixel(int x, int y);

    Window window = nullptr;

  public:
    static std::vector<Event> log; // every event the window procedure received
    static Handler handler;        // what it does with them
};

// The test window procedure: logs the event, then hands it to the handler (unset:
// the platform's default). The fixture's window class gives it to the backend.
int32_t testWindowProc(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);
