// The Win32 backend under Wine when no window can be made: the reason, in the
// system's words with its code, goes to standard error (and the debugger's output);
// the core then ends with exit code 1 (a scenario test). A plain program (no test framework):
// prints each failed case, exits 1 on any.
#include <platform/win32/win32_testing.h>

#include <cstdio>
#include <string>

namespace {

int failures = 0;

void expect(bool ok, const char* what, const std::string& seen) {
    if (ok) return;
    std::printf("FAIL: %s (standard error: \"%s\")\n", what, seen.c_str());
    ++failures;
}

// What body writes to standard error, through a pipe put in its place.
template <typename Body> std::string standardErrorOf(Body body) {
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 1 << 16)) return "no pipe";
    HANDLE saved = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_ERROR_HANDLE, writeEnd);
    body();
    SetStdHandle(STD_ERROR_HANDLE, saved);
    // What is in the pipe now, not to its end: a process started meanwhile (Wine's
    // desktop, at the first window) may hold the write end for good.
    std::string text;
    char chunk[512];
    DWORD waiting = 0, got = 0;
    while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0 &&
           ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
        text.append(chunk, got);
    CloseHandle(writeEnd);
    CloseHandle(readEnd);
    return text;
}

int32_t quiet(Window, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

} // namespace

int main() {
    win32SetInstance(GetModuleHandleW(nullptr));
    Window window = reinterpret_cast<Window>(1);
    // No class of that name was registered: Windows refuses with ERROR_CLASS_DOES_NOT_EXIST (1411).
    std::string said =
        standardErrorOf([&] { window = createWindow("unregistered", "x", 640, 480); });
    expect(window == nullptr, "no window from a class never registered", said);
    expect(said.rfind("KelmoraTyping: cannot make the window: ", 0) == 0,
           "the line says what failed", said);
    expect(said.find("(error 1411)") != std::string::npos, "with the system's code", said);
    expect(said.size() > 0 && said.back() == '\n', "one whole line", said);

    // A class whose name Windows refuses (empty): the class itself is reported.
    uint16_t atom = 1;
    said = standardErrorOf([&] {
        atom = registerWindowClass(WindowClass{quiet, "", "", nullptr, 0});
    });
    expect(atom == 0, "no class with an empty name", said);
    expect(said.rfind("KelmoraTyping: cannot register the window class: ", 0) == 0,
           "the line says the class failed", said);

    std::printf(failures ? "%d failed\n" : "all passed\n", failures);
    return failures ? 1 : 0;
}
