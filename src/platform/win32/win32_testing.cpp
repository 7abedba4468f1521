// Win32 backend: the test seam declared in win32_testing.h.
// Implements no service of the contract. Depends on: the backend's state, GDI32.
#include <platform/win32/win32_internal.h>
#include <platform/win32/win32_testing.h>

HWND win32MainWindow() {
    return win32State.window;
}

void win32SetInstance(HINSTANCE instance) {
    win32State.instance = instance;
}

// The window's client pixels copied into a top-down 32-bit DIB and read from there.
bool win32ReadPixels(int x, int y, int width, int height, uint32_t* out) {
    HWND hwnd = win32State.window;
    if (!hwnd || width <= 0 || height <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC window = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = memory && bitmap && bits;
    if (ok) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, window, x, y, SRCCOPY) != 0;
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(bits);
        for (int i = 0; ok && i < width * height; ++i)
            out[i] = pixels[i] & 0xFFFFFF;
        SelectObject(memory, previous);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(hwnd, window);
    return ok;
}
