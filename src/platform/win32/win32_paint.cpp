// Win32 backend: painting, fonts and pictures.
//
// Implements: beginPaint, endPaint, copySurface, selectFont, setTextColour,
// setTransparentMode, restoreMode, drawText, makePen, selectPen, deletePen, drawLine,
// createFont, deleteFont, loadPicture, releasePicture.
// How: GDI one to one. A paint is the HDC BeginPaint gives (clipped to the update
// region, its initial font and pen GDI's stock objects); pictures are the .exe's own
// BITMAP resources selected into memory DCs; texts are converted from CP932 with
// MultiByteToWideChar(932), so they read right whatever the system's code page.
// Faces: the game's spellings become faces the system has (win32_fonts.cpp).
// Cannot: render a face that is not installed: the font mapper picks a stand-in.
// Depends on: GDI32, USER32 (BeginPaint, DrawTextW, LoadImageW).
#include <platform/win32/win32_internal.h>
#include <platform/win32/win32_testing.h>

struct PlatformSurface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr; // the memory DC's own bitmap, put back on release
};

namespace {

HDC hdcOf(PaintDc dc) {
    return reinterpret_cast<HDC>(dc);
}

} // namespace

PaintDc beginPaint(Window window, Rect* rcPaint) {
    HDC dc = BeginPaint(hwndOf(window), &win32State.paint);
    win32State.painting = dc != nullptr;
    const RECT& rc = win32State.paint.rcPaint;
    *rcPaint = dc ? Rect{rc.left, rc.top, rc.right, rc.bottom} : Rect{0, 0, 0, 0};
    return reinterpret_cast<PaintDc>(dc);
}

void endPaint(Window window, PaintDc dc) {
    if (!dc || !win32State.painting) return;
    EndPaint(hwndOf(window), &win32State.paint);
    win32State.painting = false;
}

void copySurface(PaintDc dc, int x, int y, int width, int height, Surface source, int srcX,
                 int srcY) {
    if (!source) {
        PatBlt(hdcOf(dc), x, y, width, height, BLACKNESS);
        return;
    }
    BitBlt(hdcOf(dc), x, y, width, height, source->dc, srcX, srcY, SRCCOPY);
}

Font selectFont(PaintDc dc, Font font) {
    return reinterpret_cast<Font>(SelectObject(hdcOf(dc), reinterpret_cast<HGDIOBJ>(font)));
}

void setTextColour(PaintDc dc, Colour colour) {
    SetTextColor(hdcOf(dc), COLORREF(colour)); // both 0x00BBGGRR
}

int setTransparentMode(PaintDc dc) {
    return SetBkMode(hdcOf(dc), TRANSPARENT);
}

void restoreMode(PaintDc dc, int mode) {
    SetBkMode(hdcOf(dc), mode);
}

void drawText(PaintDc dc, const char* text, const Rect& rc, uint32_t flags) {
    if (!text) return;
    wchar_t wide[1024];
    int length = MultiByteToWideChar(932, 0, text, -1, wide, int(sizeof wide / sizeof wide[0]));
    if (length <= 0) return;
    RECT area{rc.left, rc.top, rc.right, rc.bottom};
    UINT format = DT_TOP | DT_NOPREFIX | ((flags & DrawCenter) ? DT_CENTER : DT_LEFT);
    DrawTextW(hdcOf(dc), wide, -1, &area, format);
}

Pen makePen(Colour colour) {
    return reinterpret_cast<Pen>(CreatePen(PS_SOLID, 1, COLORREF(colour)));
}

Pen selectPen(PaintDc dc, Pen pen) {
    return reinterpret_cast<Pen>(SelectObject(hdcOf(dc), reinterpret_cast<HGDIOBJ>(pen)));
}

void deletePen(Pen pen) {
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

void drawLine(PaintDc dc, int x0, int y0, int x1, int y1) {
    MoveToEx(hdcOf(dc), x0, y0, nullptr);
    LineTo(hdcOf(dc), x1, y1);
}

Font createFont(int height, int width, int weight, int charset, const char* face) {
    std::wstring name = win32FaceFor(widen(face ? face : "", 932), win32FaceInstalled);
    HFONT font = CreateFontW(height, width, 0, 0, weight, FALSE, FALSE, FALSE, DWORD(charset),
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, name.c_str());
    return reinterpret_cast<Font>(font);
}

void deleteFont(Font font) {
    DeleteObject(reinterpret_cast<HGDIOBJ>(font));
}

Surface loadPicture(Instance instance, const char* name) {
    if (!name) return nullptr;
    std::wstring resource = widen(name, 932);
    auto bitmap = HBITMAP(LoadImageW(reinterpret_cast<HINSTANCE>(instance), resource.c_str(),
                                     IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return new PlatformSurface{dc, bitmap, SelectObject(dc, bitmap)};
}

void releasePicture(Surface surface) {
    if (!surface) return;
    SelectObject(surface->dc, surface->previous);
    DeleteDC(surface->dc);
    DeleteObject(surface->bitmap);
    delete surface;
}
