// Process entry and exit: the single-instance guard, the main window and the loop.
#include <app/menu.h>
#include <app/startup.h>
#include <state/state.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* mainClassName = "たいぴんぐ（仮）";
InstanceGuard instanceGuard = nullptr; // lives as long as the process

// A second copy names itself in a warning with no owner, then leaves with 0.
void warnSecondCopy() {
    char name[128];
    if (programFileName(name, sizeof name) == 0) name[0] = '\0';
    char text[1024];
    std::snprintf(text, sizeof text, "%s\n二重起動しちゃだめだよ？", name);
    messageBox(nullptr, text, "二重起動", BoxOk | BoxIconWarning);
}

} // namespace

bool startProgram(int showCommand, int* exitCode) {
    game.instance = moduleInstance();
    bool alreadyExists = false;
    instanceGuard = takeInstanceGuard(instanceGuardName, &alreadyExists);
    *exitCode = 0;
    if (alreadyExists) {
        warnSecondCopy();
        releaseInstanceGuard(instanceGuard); // the handle is ours even when the name is not
        instanceGuard = nullptr;
        return false;
    }
    // No window means no game: the backend has said why; the code tells it too.
    *exitCode = 1;
    if (registerMainClass(game.instance) == 0) return false;
    if (createMainWindow(game.instance, showCommand) == 0) return false;
    *exitCode = 0;
    return true;
}

int programMain(int showCommand) {
    int exitCode = 0;
    if (startProgram(showCommand, &exitCode)) exitCode = runMessageLoop();
    releaseInstanceGuard(instanceGuard); // null after a second copy: released already
    instanceGuard = nullptr;
    return exitCode;
}

uint16_t registerMainClass(Instance) {
    WindowClass windowClass = {mainWindowProc, mainClassName, "MYICON", menuTable, menuTableCount};
    return registerWindowClass(windowClass);
}

int createMainWindow(Instance, int showCommand) {
    Window window = createWindow(mainClassName, windowTitle, windowWidth, windowHeight);
    if (!window) return 0;
    showWindow(window, showCommand);
    updateWindow(window);
    return 1;
}

int centreWindow(Window window) {
    int screenWidth = 0, screenHeight = 0;
    screenSize(&screenWidth, &screenHeight);
    Rect rc = windowRect(window);
    int width = rc.right - rc.left;
    int height = rc.bottom - rc.top;
    moveWindow(window, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height, true);
    return 0;
}

int programFileName(char* buffer, int capacity) {
    char path[1024];
    if (programPath(path, sizeof path) == 0) return 0;
    // The last separator that is a character of its own: in CP932 the second byte of
    // a double-byte character may be a backslash (表 is 0x95 0x5C).
    const char* name = path;
    char separator = pathSeparator();
    for (const char* p = path; *p != '\0'; ++p) {
        auto byte = static_cast<unsigned char>(*p);
        bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        if (lead && p[1] != '\0')
            ++p;
        else if (*p == separator)
            name = p + 1;
    }
    int length = int(std::strlen(name));
    if (length + 1 > capacity) return 0;
    std::memcpy(buffer, name, size_t(length) + 1);
    return length;
}
