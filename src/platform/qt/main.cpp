// The Linux program's entry: makes the Qt application, then runs the game's start-up.
//
// Implements: main. Refuses to start without a display, with one line on standard
// error and exit code 1, instead of Qt's abort. Loads Qt's own translation for the
// user's language, so the boxes' buttons read as the desktop does (はい/いいえ).
// The X toolkit's usual "-iconic" starts the window minimised, Windows' show command;
// the rest of the command line goes to Qt.
// Cannot: tell a display that refuses the connection from one that is missing before
// Qt tries it (that failure is caught instead).
// Depends on: Qt 6 Widgets, the core's programMain (the platform contract).
//
// Implemented features (each line names the tests of tests/conformance that prove it):
//  [X] Rule 1, order: input straight from Qt's handlers; paints and ticks from the low-priority
//      pump (qt_loop.cpp), a paint before a tick; the update region is a QRegion; a pending tick
//      absorbs the periods missed while busy.
//      Proved by Conformance.AfterABusyTickInputThenPaintThenOneLateTick,
//      Conformance.InputArrivesInItsOwnOrder,
//      Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion.
//  [X] Rule 2, clipping: beginPaint clips the QPainter to the region (qt_paint.cpp); the picture is
//      the backend's own QImage, so what lies outside stays; createWindow and a restore start from
//      black.
//      Proved by Conformance.NewWindowIsPaintedWholeAndStartsBlack,
//      Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion,
//      Drawing.SurfaceCopyLandsInEachRectangleOfTheRegionOnly.
//  [X] Rule 3, unvalidated paint: the region stays set, and the pump is posted again.
//      Proved by Conformance.UnvalidatedPaintIsDeliveredAgainUntilValidated,
//      Conformance.UnvalidatedPaintComesAgainOnceInputIsHandled.
//  [X] Rule 4, minimised: a minimised frame gets no paint; MainFrame::changeEvent invalidates all
//      with erase on restore (qt_window.cpp).
//      Proved by Conformance.MinimisedGetsNoPaintsAndRestoringRepaintsAllErased.
//  [X] Rule 5, boxes: QMessageBox::exec (qt_system.cpp), whose loop runs the pump; Qt blocks the
//      window's input and inputHeld drops what still arrives; queued menu commands and closes are
//      dropped while a box is up.
//      Proved by Conformance.BoxRunsTimersAndPaintsDropsInputAndAnswers,
//      Conformance.BoxInsideABoxAnswersInnerFirst.
//  [X] Rule 6, destroy: destroyWindow dispatches MsgDestroy itself, then lets the frame go later;
//      postQuit ends QApplication::exec (a quit posted outside that loop stays with Qt: every later
//      loop, a box's too, ends at once).
//      Proved by Conformance.DestroyDeliversDestroyAtOnceAndQuitEndsTheLoop,
//      Conformance.CloseButtonByDefaultDestroysAndEndsTheLoop.
//  [X] Rule 7, quiet timer: the QTimer is stopped; cleared, a single shot to the next point of its
//      grid starts it again in phase.
//      Proved by QuietTimer.ClearedItTicksAtTheNextPointOfItsGrid,
//      QuietTimer.ItIsKilledAndRestartedAsARunningOne.
//  [X] Events in: key presses through qtCharCodes, the contract's table (qt_window.cpp), input
//      methods off on the drawing widget; both buttons; menu commands and closes queued.
//      Proved by Conformance.InputArrivesInItsOwnOrder; the key table: tests/qt/input_test.cpp.
//  [X] Window: a QMainWindow, a fixed-size drawing widget of the contract's client area, Qt's own
//      menu bar (qt_window.cpp).
//      Proved by Conformance.NewWindowIsPaintedWholeAndStartsBlack,
//      Conformance.DestroyDeliversDestroyAtOnceAndQuitEndsTheLoop; its one size:
//      tests/qt/window_size_test.cpp; centring: no test.
//  [X] Painting: a QPainter on the retained QImage at the device pixel ratio (qt_paint.cpp).
//      Proved by Drawing.SurfaceCopyLandsInEachRectangleOfTheRegionOnly,
//      Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle.
//  [X] Resources: QFonts with the Japanese fallbacks for the MS faces, pictures as Qt resources at
//      the drawing that matches the pixel ratio (qt_paint.cpp); menu items are QActions.
//      Proved by Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle,
//      Conformance.MenuCheckMarkShowsWhatTheCoreSetAndChoosingLeavesIt; pictures, faces:
//      tests/qt/resources_test.cpp.
//  [X] Time: precise QTimers, steady_clock, time() (qt_loop.cpp).
//      Proved by QuietTimer.ClearedItTicksAtTheNextPointOfItsGrid,
//      Conformance.AfterABusyTickInputThenPaintThenOneLateTick.
//  [X] Boxes and sound: QMessageBox (qt_system.cpp); libcanberra's error sound, the X bell as
//      fallback.
//      Proved by Conformance.BoxRunsTimersAndPaintsDropsInputAndAnswers; their keys:
//      tests/qt/box_test.cpp.
//  [X] Process: a QLockFile guard, Qt's application path, the records in the user's data folder
//      through src/platform/ini (qt_system.cpp).
//      No conformance test; tests/qt/resources_test.cpp, tests/qt/records_folder_test.cpp.
// Missing features:
//  [ ] MsgInitMenuPopup for the window manager's own window menu (it cannot be hooked).
//  [ ] Faces that are not installed: the Japanese fallbacks stand in for MS Gothic and MS Mincho,
//      and without any of them Qt's default face is used.
//  [ ] Sound without a sound server or a sound theme (the X bell sounds then).
#include <platform/qt/qt_internal.h>

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QStringList startupWarnings; // held back until the display is open

// While Qt opens the display, a failure ends the program here with one line, before
// Qt would abort; the platform plugin's other messages are held back meanwhile.
void startupMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        if (type != QtDebugMsg) startupWarnings << message;
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) display = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "kelmora-typing: cannot open the display %s\n", display ? display : "");
    std::_Exit(1);
}

// A window system platform with nothing to connect to.
bool noDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0 &&
        std::strncmp(platform, "wayland", 7) != 0)
        return false; // offscreen, minimal, vnc...: no display needed
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv) {
    if (noDisplay()) {
        std::fprintf(stderr,
                     "kelmora-typing: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    bool minimised = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-iconic") == 0) minimised = true;

    QCoreApplication::setApplicationName("kelmora-typing");
    qInstallMessageHandler(startupMessages);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    for (const QString& warning : startupWarnings)
        if (!warning.contains("XDG_RUNTIME_DIR not set")) // its fallback is fine: see qt_system
            std::fprintf(stderr, "%s\n", qPrintable(warning));
    QApplication::setQuitOnLastWindowClosed(false); // the core ends the loop itself
    QApplication::setWindowIcon(programIcon());
    QApplication::setDesktopFileName("io.github.kelmora.KelmoraTyping"); // its desktop entry

    QTranslator translator;
    if (translator.load(QLocale(), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);

    return programMain(minimised ? ShowMinimised : ShowNormal);
}
