// Qt backend: the main window, its menu bar and its input.
//
// Implements: registerWindowClass, createWindow, showWindow, destroyWindow,
// windowExists, screenSize, windowRect, moveWindow, windowMenu, enableMenuItem,
// checkMenuItem, drawMenuBar; the key, mouse and close events the core receives.
// How: a QMainWindow (caption, system menu, minimise and close buttons, fixed size)
// with Qt's own menu bar built from the class's menu table and a fixed-size drawing
// widget as the client area: the size a 640 by 480 Windows window leaves inside, the
// menu bar's height being whatever Qt gives it. The widget shows the retained picture
// and turns key presses into the characters Windows would send.
// A class or window that cannot be made is told on standard error.
// Cannot: hook the window manager's own window menu (no MsgInitMenuPopup for it).
// Depends on: Qt 6 Widgets, glibc (malloc_trim).
#include <platform/qt/qt_internal.h>
#include <platform/qt/qt_testing.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>

#include <algorithm>
#include <malloc.h>
#include <vector>

namespace {

void deliverChars(const std::vector<uint32_t>& codes, intptr_t lParam) {
    for (uint32_t code : codes) {
        if (!windowExists(&qtState.window)) return; // an Esc closed the window
        dispatch(MsgChar, code, lParam);
    }
}

class DrawArea final : public QWidget {
  public:
    explicit DrawArea(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_InputMethodEnabled, false); // raw keys whatever the IME state
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    // Only shows what the core painted; never paints for the core.
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QImage& image = qtState.image;
        qreal ratio = image.devicePixelRatio();
        for (const QRect& r : event->region())
            painter.drawImage(
                r, image,
                QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
    }
    void keyPressEvent(QKeyEvent* event) override {
        event->accept();
        if (inputHeld()) return;
        intptr_t lParam = 1 | (event->isAutoRepeat() ? intptr_t(1) << 30 : 0);
        deliverChars(qtCharCodes(event->key(), event->modifiers(), event->text()), lParam);
    }
    void keyReleaseEvent(QKeyEvent* event) override { event->accept(); }
    void inputMethodEvent(QInputMethodEvent* event) override {
        event->accept();
        if (inputHeld() || event->commitString().isEmpty()) return;
        deliverChars(qtCharCodes(0, Qt::NoModifier, event->commitString()), 1);
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (inputHeld()) return;
        QPoint at = event->position().toPoint();
        intptr_t lParam = intptr_t((at.y() & 0xFFFF) << 16 | (at.x() & 0xFFFF));
        uintptr_t keys = (event->buttons() & Qt::LeftButton ? 0x1 : 0) |
                         (event->buttons() & Qt::RightButton ? 0x2 : 0) |
                         (event->modifiers() & Qt::ShiftModifier ? 0x4 : 0) |
                         (event->modifiers() & Qt::ControlModifier ? 0x8 : 0);
        if (event->button() == Qt::LeftButton) dispatch(MsgLButtonDown, keys, lParam);
        if (event->button() == Qt::RightButton) dispatch(MsgRButtonDown, keys, lParam);
    }
    // Tab and Shift+Tab belong to the game, not to focus navigation.
    bool focusNextPrevChild(bool) override { return false; }
    // The picture does not change with the focus: no repaint (QWidget's would push it all).
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
};

class MainFrame final : public QMainWindow {
  public:
    MainFrame()
        : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                   Qt::WindowCloseButtonHint) {}

  protected:
    // The close button and Alt+F4 ask the core, which confirms and destroys the window.
    void closeEvent(QCloseEvent* event) override {
        if (qtState.closing) return event->accept();
        event->ignore();
        postInput([](uintptr_t) { dispatch(MsgClose, 0, 0); }, 0);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
            if ((old & Qt::WindowMinimized) && !isMinimized())
                invalidate(&qtState.window, nullptr, true);
            // Some window managers offer full screen to every window, whatever its size
            // hints; the game has one size, so it goes back to it.
            constexpr Qt::WindowStates sized = Qt::WindowFullScreen | Qt::WindowMaximized;
            if (windowState() & sized)
                QTimer::singleShot(0, this,
                                   [this, sized] { setWindowState(windowState() & ~sized); });
        }
        QMainWindow::changeEvent(event);
    }
};

void buildMenu(QMenuBar* bar, PlatformMenu& menu) {
    bar->setNativeMenuBar(false);
    menu.bar = bar;
    QMenu* dropDown = nullptr;
    int dropDowns = 0;
    auto bind = [&menu](QAction* action, uint16_t command) {
        action->setData(command);
        menu.items.emplace_back(command, action);
        QObject::connect(action, &QAction::triggered, [command, action] {
            // A checkable action has just flipped its own mark; the core decides it.
            if (action->isCheckable()) action->setChecked(!action->isChecked());
            postInput([](uintptr_t id) { dispatch(MsgCommand, id, 0); }, command);
        });
    };
    for (int i = 0; i < qtState.menuCount; ++i) {
        const MenuEntry& entry = qtState.menuTable[i];
        switch (entry.kind) {
        case MenuDropDown: {
            dropDown = bar->addMenu(fromCp932(entry.text));
            intptr_t position = dropDowns++;
            QObject::connect(dropDown, &QMenu::aboutToShow, [dropDown, position] {
                dispatch(MsgInitMenuPopup, uintptr_t(dropDown), position);
            });
            break;
        }
        case MenuItem:
            if (dropDown) bind(dropDown->addAction(fromCp932(entry.text)), entry.command);
            break;
        case MenuSeparator:
            if (dropDown) dropDown->addSeparator();
            break;
        case MenuBarCommand:
            bind(bar->addAction(fromCp932(entry.text)), entry.command);
            dropDown = nullptr;
            break;
        }
    }
}

} // namespace

// Made once: the application and its window share the decoded sizes. Only the sizes
// a window manager shows in a caption, task bar or switcher, up to 64 pixels: Qt hands
// every size to the window's icon property and keeps each decoded for the program's
// life (the 256 pixels alone would be 0.25 MiB of private memory). Larger ones come
// from the installed icon theme.
QIcon programIcon() {
    static const QIcon icon = [] {
        constexpr int largestShown = 64;
        QIcon made;
        const QStringList sizes = QDir(":/res/icons").entryList({"*.png"}, QDir::Files);
        for (const QString& file : sizes) {
            QSize size = QImageReader(":/res/icons/" + file).size(); // read from the header
            if (size.isValid() && std::max(size.width(), size.height()) <= largestShown)
                made.addFile(":/res/icons/" + file, size);
        }
        if (made.isNull()) made.addFile(":/res/icon.ico");
        return made;
    }();
    return icon;
}

QRect clientRect() {
    QWidget* area = qtState.window.area;
    return area ? QRect(QPoint(0, 0), area->size()) : QRect();
}

void ensureImage() {
    QWidget* area = qtState.window.area;
    if (!area) return;
    qreal ratio = area->devicePixelRatioF();
    QSize size = (QSizeF(area->size()) * ratio).toSize();
    QImage& image = qtState.image;
    if (image.size() == size && image.devicePixelRatio() == ratio) return;
    bool remade = !image.isNull();
    image = QImage(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    if (remade) invalidate(&qtState.window, nullptr, true); // moved to a screen of another ratio
}

uint16_t registerWindowClass(const WindowClass& windowClass) {
    if (!windowClass.className) {
        std::fprintf(stderr, "kelmora-typing: cannot register the window class: no name\n");
        return 0;
    }
    qtState.windowProc = windowClass.procedure;
    qtState.className = windowClass.className;
    qtState.iconName = windowClass.iconName ? windowClass.iconName : "";
    qtState.menuTable = windowClass.menu;
    qtState.menuCount = windowClass.menu ? windowClass.menuCount : 0;
    return 1;
}

Window createWindow(const char* className, const char* title, int width, int height) {
    if (!qApp || !className || qtState.className != className || qtState.window.frame) {
        std::fprintf(stderr, "kelmora-typing: cannot make the window: %s\n",
                     !qApp                  ? "no application"
                     : qtState.window.frame ? "one is made already"
                                            : "its class is not registered");
        return nullptr;
    }
    // Qt's own menu bar in the window: no D-Bus global menu is looked for (that would
    // start a session bus where none runs).
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    auto* frame = new MainFrame;
    frame->setWindowTitle(fromCp932(title));
    if (!qtState.iconName.empty()) frame->setWindowIcon(programIcon());
    auto* area = new DrawArea(frame);
    area->setFixedSize(std::max(1, width - nonClientWidth), std::max(1, height - nonClientHeight));
    frame->setCentralWidget(area);
    frame->layout()->setSizeConstraint(QLayout::SetFixedSize);
    qtState.window = PlatformWindow{frame, area, {}};
    buildMenu(frame->menuBar(), qtState.window.menu);
    frame->adjustSize();
    // Minimum = maximum before the window is mapped: a window manager reads the size
    // hints when it takes the window on, and offers no maximise for a fixed size.
    frame->setFixedSize(frame->size());
    area->setFocus();
    // A new window is all invalid, to be erased black before its first paint.
    ensureImage();
    regionClear(qtState.region);
    regionAdd(qtState.region, nullptr, area->width(), area->height(), true);
    dispatch(MsgCreate, 0, 0);
    // Making the window, its menu and icon leaves freed heap behind; give it back at
    // once. (The pictures are decoded later, at their first copy: qt_paint.cpp.)
    malloc_trim(0);
    return qtState.window.frame ? &qtState.window : nullptr;
}

void showWindow(Window window, int showCommand) {
    if (!windowExists(window)) return;
    if (showCommand == ShowMinimised)
        window->frame->showMinimized();
    else
        window->frame->show();
    window->area->setFocus();
    // On a screen of another pixel ratio the picture is remade, and repainted whole.
    if (QWindow* handle = window->frame->windowHandle())
        QObject::connect(handle, &QWindow::screenChanged, handle, [] { ensureImage(); });
    schedulePump();
}

void destroyWindow(Window window) {
    if (!windowExists(window)) return;
    QMainWindow* frame = window->frame;
    frame->hide();
    dispatch(MsgDestroy, 0, 0);
    stopAllTimers();
    qtState.window = PlatformWindow{};
    regionClear(qtState.region);
    frame->deleteLater(); // the caller may be one of its own event handlers
}

bool windowExists(Window window) {
    return window == &qtState.window && qtState.window.frame != nullptr;
}

void screenSize(int* width, int* height) {
    QScreen* screen = QGuiApplication::primaryScreen();
    QSize size = screen ? screen->geometry().size() : QSize();
    *width = size.width();
    *height = size.height();
}

Rect windowRect(Window window) {
    if (!windowExists(window)) return Rect{0, 0, 0, 0};
    QRect g = window->frame->frameGeometry();
    return Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

// The size is fixed: only the position is taken. The retained picture needs no repaint.
void moveWindow(Window window, int x, int y, int, int, bool) {
    if (windowExists(window)) window->frame->move(x, y);
}

Menu windowMenu(Window window) {
    return windowExists(window) ? &window->menu : nullptr;
}

void enableMenuItem(Menu menu, uint16_t command, bool enabled) {
    if (!menu) return;
    for (auto& [id, action] : menu->items)
        if (id == command) action->setEnabled(enabled);
}

void checkMenuItem(Menu menu, uint16_t command, bool checked) {
    if (!menu) return;
    for (auto& [id, action] : menu->items)
        if (id == command) {
            action->setCheckable(true);
            action->setChecked(checked);
        }
}

void drawMenuBar(Window window) {
    if (windowExists(window)) window->menu.bar->update();
}

// The character codes Windows' WM_CHAR gives for a key press: Qt's text() already
// matches for letters, digits, Enter, Esc, Space, Backspace, Tab and Ctrl+letters;
// the keys below are fixed by key so that every keyboard layout agrees.
std::vector<uint32_t> qtCharCodes(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (modifiers & Qt::AltModifier) return {}; // the menu's mnemonics
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return {9};
    case Qt::Key_Return:
    case Qt::Key_Enter: return {13};
    case Qt::Key_Escape: return {27};
    case Qt::Key_Backspace: return {8};
    case Qt::Key_Delete: return {}; // Windows sends no character for it
    default: break;
    }
    if (modifiers & Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return {uint32_t(key - Qt::Key_A + 1)};
        if (key == Qt::Key_BracketLeft) return {27};
    }
    std::vector<uint32_t> codes;
    for (QChar c : text) {
        if (c.unicode() == 0 || c.unicode() == 127) continue;
        if (c.unicode() < 0x80) {
            codes.push_back(c.unicode());
            continue;
        }
        for (char byte : toCp932(QString(c)))
            codes.push_back(uint8_t(byte));
    }
    return codes;
}
