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
