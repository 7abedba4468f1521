// Browser backend: painting into the canvas, fonts and pictures.
//
// Implements: beginPaint, endPaint, copySurface, drawText, makePen, deletePen,
// drawLine, createFont, deleteFont, loadPicture, releasePicture; the context's font,
// colour, mode and pen are the model's (src/platform/model/paint_state.h).
// How: the canvas is the retained picture (the browser never asks for a repaint); a
// paint is a canvas state clipped to the rectangles of the update region that
// beginPaint validates, and each text is clipped again to its own rectangle. The
// canvas has the device's pixels (devicePixelRatio), drawn in layout pixels through
// the canvas transform, so texts are sharp and pictures are scaled without blur.
// Texts are decoded from CP932 by the page (TextDecoder 'shift_jis', which is
// CP932 in browsers) and drawn with fillText in the site's own fonts; pictures are
// the site's PNGs, decoded before the core starts: the 640 by 480 drawings, or on a
// screen of a device pixel ratio above 1 the 2x ones, pixel for pixel at ratio 2.
// Cannot: give a font wider or narrower glyphs: an asked-for average width is a
// horizontal scale of the text.
// Depends on: emscripten (EM_JS), the page script (kelmora-page.js), the Windows model.
#include <platform/model/paint_state.h>
#include <platform/web/web_internal.h>

#include <emscripten.h>

#include <cstdlib>
#include <utility>

// The pointees of the painting handles.
struct PlatformFont {
    int id; // the page's font
};
struct PlatformSurface {
    int id; // the page's decoded picture
    int width, height;
};
struct PlatformPen {
    Colour colour;
};
struct PlatformPaint {
    std::vector<Rect> clip; // the validated region
    PaintState state;       // font, colour, mode and pen
};

namespace {

// clang-format off
EM_JS(void, pageBeginPaint, (const int32_t* rects, int count, int erase), {
    kelmoraPage.beginPaint(HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count), erase != 0);
});
EM_JS(void, pageEndPaint, (), { kelmoraPage.endPaint(); });
EM_JS(void, pageFill, (int x, int y, int width, int height, int colour), {
    kelmoraPage.fill(x, y, width, height, colour);
});
EM_JS(void, pageCopy, (int picture, int srcX, int srcY, int width, int height, int x, int y), {
    kelmoraPage.copy(picture, srcX, srcY, width, height, x, y);
});
EM_JS(void, pageText, (const char* text, int font, int colour, const int32_t* rc, int flags, int opaque), {
    const r = HEAP32.subarray(rc >> 2, (rc >> 2) + 4);
    kelmoraPage.text(kelmoraPage.decode(HEAPU8, text), font, colour, r[0], r[1], r[2], r[3], flags, opaque != 0);
});
EM_JS(void, pageLine, (int x0, int y0, int x1, int y1, int colour), {
    kelmoraPage.line(x0, y0, x1, y1, colour);
});
EM_JS(int, pageCreateFont, (int height, int width, int weight, const char* face), {
    return kelmoraPage.createFont(height, width, weight, kelmoraPage.decode(HEAPU8, face));
});
EM_JS(int, pagePicture, (const char* name, int32_t* size), {
    const picture = kelmoraPage.picture(UTF8ToString(name));
    if (!picture) return 0;
    HEAP32[size >> 2] = picture.width; HEAP32[(size >> 2) + 1] = picture.height;
    return picture.id;
});
// clang-format on

int colourValue(Colour colour) {
    return int(colour & 0xFFFFFF);
}

} // namespace

PaintDc beginPaint(Window window, Rect* rcPaint) {
    *rcPaint = Rect{0, 0, 0, 0};
    if (!windowExists(window)) return nullptr;
    ValidatedRegion validated = regionValidate(web.region);
    *rcPaint = validated.box;
    auto* dc = new PlatformPaint{std::move(validated.rects), PaintState{}};
    pageBeginPaint(&dc->clip.data()->left, int(dc->clip.size()), validated.erase ? 1 : 0);
    return dc;
}

void endPaint(Window, PaintDc dc) {
    if (!dc) return;
    pageEndPaint();
    delete dc;
}

// Piece by piece of the region, so a picture is only decoded where it shows; what
// lies outside the picture (or all of it, for a null one) is black.
void copySurface(PaintDc dc, int x, int y, int width, int height, Surface source, int srcX,
                 int srcY) {
    if (!dc || width <= 0 || height <= 0) return;
    Rect target{x, y, x + width, y + height};
    Rect available =
        source ? Rect{x - srcX, y - srcY, x - srcX + source->width, y - srcY + source->height}
               : Rect{0, 0, 0, 0};
    for (const Rect& part : dc->clip) {
        Rect piece = rectIntersect(target, part);
        if (rectEmpty(piece)) continue;
        Rect shown = rectIntersect(piece, available);
        if (rectEmpty(shown) || !rectContains(shown, piece))
            pageFill(piece.left, piece.top, piece.right - piece.left, piece.bottom - piece.top, 0);
        if (!rectEmpty(shown))
            pageCopy(source->id, shown.left - x + srcX, shown.top - y + srcY,
                     shown.right - shown.left, shown.bottom - shown.top, shown.left, shown.top);
    }
}

PaintState* paintState(PaintDc dc) {
    return dc ? &dc->state : nullptr;
}

// Texts wholly outside the region are skipped; the page clips the rest to rc.
void drawText(PaintDc dc, const char* text, const Rect& rc, uint32_t flags) {
    if (!dc || !text || !*text) return;
    if (!rectsMeet(dc->clip, rc)) return;
    const PaintState& state = dc->state;
    pageText(text, state.font ? state.font->id : 0, colourValue(state.colour), &rc.left, int(flags),
             state.mode == modeTransparent ? 0 : 1);
}

Pen makePen(Colour colour) {
    return new PlatformPen{colour};
}

void deletePen(Pen pen) {
    delete pen;
}

void drawLine(PaintDc dc, int x0, int y0, int x1, int y1) {
    if (!dc || (x0 == x1 && y0 == y1)) return;
    pageLine(x0, y0, x1, y1, dc->state.pen ? colourValue(dc->state.pen->colour) : 0);
}

Font createFont(int height, int width, int weight, int, const char* face) {
    return new PlatformFont{pageCreateFont(height, width, weight, face ? face : "")};
}

void deleteFont(Font font) {
    delete font;
}

Surface loadPicture(Instance, const char* name) {
    if (!name) return nullptr;
    int32_t size[2] = {0, 0};
    int id = pagePicture(name, size);
    return id ? new PlatformSurface{id, size[0], size[1]} : nullptr;
}

void releasePicture(Surface surface) {
    delete surface;
}
