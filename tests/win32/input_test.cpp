// The Win32 backend's input under Wine: what Windows' messages become for the core.
// WM_CHAR brings UTF-16; the core gets what an ANSI window on a Japanese system
// gets (CP932 bytes, one MsgChar each, nothing for a character CP932 lacks, no
// best-fit stand-ins); mouse and drop-down parameters are passed as the contract says.
// A plain program (no test framework): prints each failed case, exits 1 on any.
#include <platform/win32/win32_testing.h>

#include <cstdio>
#include <vector>

namespace {

struct Seen {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};
std::vector<Seen> seen;

Window windowOf(HWND hwnd) {
    return reinterpret_cast<Window>(hwnd);
}

int32_t probe(Window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != MsgCreate && message != MsgPaint) seen.push_back({message, wParam, lParam});
    if (message == MsgPaint) { // validate, so the queue stays quiet
        Rect rc{};
        PaintDc dc = beginPaint(windowOf(win32MainWindow()), &rc);
        endPaint(windowOf(win32MainWindow()), dc);
    }
    return 0;
}

int failures = 0;

void expect(bool ok, const char* what) {
    if (ok) return;
    std::printf("FAIL: %s\n", what);
    ++failures;
}

// The MsgChar bytes that these WM_CHAR units give.
std::vector<uintptr_t> charsFor(HWND hwnd, std::vector<wchar_t> units) {
    seen.clear();
    for (wchar_t unit : units)
        SendMessageW(hwnd, WM_CHAR, unit, 1);
    std::vector<uintptr_t> bytes;
    for (const Seen& s : seen)
        if (s.message == MsgChar) bytes.push_back(s.wParam);
    return bytes;
}

} // namespace

int main() {
    win32SetInstance(GetModuleHandleW(nullptr));
    const MenuEntry menu[] = {{MenuDropDown, "&G", 0}, {MenuItem, "&S", 40001}};
    if (!registerWindowClass(WindowClass{probe, "probe", "", menu, 2})) return 2;
    Window window = createWindow("probe", "probe", 640, 480);
    HWND hwnd = win32MainWindow();
    if (!window || !hwnd) {
        std::printf("FAIL: no window\n");
        return 1;
    }

    struct Case {
        const char* what;
        std::vector<wchar_t> units;
        std::vector<uintptr_t> bytes;
    };
    const Case cases[] = {
        {"a", {L'a'}, {0x61}},
        {"Enter, Esc, Ctrl+A", {13, 27, 1}, {13, 27, 1}},
        {"hiragana a", {0x3042}, {0x82, 0xA0}},
        {"full-width A", {0xFF21}, {0x82, 0x60}},
        {"circled one (NEC row 13)", {0x2460}, {0x87, 0x40}},
        {"half-width katakana a", {0xFF71}, {0xB1}},
        {"e acute: no best-fit 'e'", {0x00E9}, {}},
        {"a surrogate pair CP932 lacks", {0xD842, 0xDFB7}, {}},
        {"a lone low surrogate", {0xDC00}, {}},
        {"a high surrogate, then a plain letter", {0xD842, L'b'}, {0x62}},
        {"NUL", {0}, {}},
    };
    for (const Case& c : cases)
        expect(charsFor(hwnd, c.units) == c.bytes, c.what);

    seen.clear();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT | MK_XBUTTON1, MAKELPARAM(10, 20));
    SendMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(-3, 5));
    expect(seen.size() == 2 && seen[0].message == MsgLButtonDown && seen[0].wParam == 0x5 &&
               seen[0].lParam == (20 << 16 | 10),
           "left button: MK_ flags up to 0x10, x and y");
    expect(seen.size() == 2 && seen[1].message == MsgRButtonDown && seen[1].wParam == 0x2 &&
               (seen[1].lParam & 0xFFFF) == 0xFFFD,
           "right button: a negative x in the low 16 bits");

    seen.clear();
    HMENU bar = GetMenu(hwnd);
    HMENU popup = GetSubMenu(bar, 0);
    SendMessageW(hwnd, WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(0, FALSE));
    SendMessageW(hwnd, WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(0, TRUE));
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(40001, 0), 0);
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(40001, 1), 0); // an accelerator: not ours
    expect(seen.size() == 3 && seen[0].message == MsgInitMenuPopup &&
               seen[0].wParam == uintptr_t(popup) && seen[0].lParam == 0,
           "drop-down of the bar: its handle, position 0");
    expect(seen.size() == 3 && seen[1].lParam == (intptr_t(1) << 16), "the system menu: 1 << 16");
    expect(seen.size() == 3 && seen[2].message == MsgCommand && seen[2].wParam == 40001 &&
               seen[2].lParam == 0,
           "a menu command: its id, lParam 0");

    destroyWindow(window);
    expect(!windowExists(window) && !win32MainWindow(), "destroyWindow: the window is gone");
    if (failures == 0) std::printf("input: every case passed\n");
    return failures ? 1 : 0;
}
