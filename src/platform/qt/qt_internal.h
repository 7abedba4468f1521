// The Qt backend's one state record and the helpers its files call on each other:
// qt_window.cpp (window, menu, input), qt_loop.cpp (event order, paint delivery,
// timers, the loop), qt_paint.cpp (drawing, fonts, pictures), qt_system.cpp
// (boxes, sound, guard, paths, records, text conversion), qt_testing.cpp (the test
// seam). Nothing outside the backend, its tests and its benchmarks includes it.
// Depends on: Qt 6 Gui and Widgets; the Windows model (src/platform/model: region,
// grid, order, paint state, defaultWindowProc).
#pragma once

#include <platform/model/region.h>
#include <platform/platform.h>

#include <QByteArray>
#include <QImage>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class QAction;
class QIcon;
class QMainWindow;
class QMenuBar;
class QObject;
class QTimer;
class QWidget;
struct ca_context;

// The pointees of the contract's handles (the painting ones live in qt_paint.cpp).
struct PlatformMenu {
    QMenuBar* bar = nullptr;
    std::vector<std::pair<uint16_t, QAction*>> items; // command id -> its action
};
struct PlatformWindow {
    QMainWindow* frame = nullptr; // null before createWindow and after destroyWindow
    QWidget* area = nullptr;      // the fixed-size drawing widget, the client area
    PlatformMenu menu;
};
struct PlatformInstance {};

struct QtTimer {
    uint32_t id = 0;
    QTimer* timer = nullptr;
    bool pending = false;  // a tick waits; further periods fold into it
    uint64_t dueOrder = 0; // when it became pending, for first-come delivery
    uint32_t periodMs = 0;
    int64_t startedNs = 0; // steady clock at setTimer: the origin of the tick grid
    bool quiet = false;    // quietTimer: stopped, nothing wakes for it
    bool aligning = false; // a single shot to the next grid point, then periodic again
};

struct QtBackend {
    // The registered class: its procedure, name, icon and menu table.
    WindowProc windowProc = nullptr;
    std::string className;
    std::string iconName;
    const MenuEntry* menuTable = nullptr;
    int menuCount = 0;

    // The one main window and its picture.
    PlatformWindow window;
    QImage image;         // the client area's retained picture, at the device pixel ratio
    UpdateRegion region;  // client pixels waiting for a paint, and its erase flag
    bool closing = false; // destroyWindow is letting the frame go

    // Event order.
    QObject* pump = nullptr; // receives the low-priority "deliver what waits" event
    bool pumpWanted = false; // something waits: the loop's turn delivers it on its way
    bool pumpPosted = false; // the pump event is posted (a second message in one turn)
    std::vector<QtTimer> timers;
    uint64_t tickOrder = 0;
    int paintsDelivered = 0;
    bool quitPosted = false;
    int quitCode = 0;

    // Process and resources.
    PlatformInstance instance;     // what moduleInstance hands out
    ca_context* sound = nullptr;   // libcanberra, opened at the first beep
    bool soundTried = false;       // null sound after trying: the X bell instead
    bool fontWarningShown = false; // the missing-font warning is given once
};

extern QtBackend qtState;

// qt_loop.cpp
int32_t dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam);
void schedulePump(); // deliver paints and ticks once input has been handled
bool inputHeld();    // a modal box is up: input to the main window is dropped
// Queued input (menu commands, close requests): delivered unless a box is up by then.
void postInput(void (*deliver)(uintptr_t), uintptr_t argument);
void stopAllTimers();
// qt_window.cpp
QRect clientRect();  // the drawing widget's rectangle, client pixels
void ensureImage();  // (re)make the retained picture for the current pixel ratio
QIcon programIcon(); // the window's icon, from the embedded icon pictures
// qt_system.cpp
QString fromCp932(const char* text);
QByteArray toCp932(const QString& text);
