// Simulated platform: paint contexts and drawing into the framebuffer (see sim.cpp
// for what the backend is). Every drawing lands only inside the region validated by
// beginPaint, a union of rectangles already clipped to the client area.
//   paint contexts · picture copies · pens and lines · text log · framebuffer
#include <platform/sim/sim_internal.h>

#include <algorithm>
#include <cstdlib>

namespace {

bool drawable(PaintDc dc) {
    return sim.alive && dc == &sim.paint && dc->open;
}

uint32_t& pixelAt(int x, int y) {
    return sim.frame[size_t(y) * size_t(sim.config.clientWidth) + size_t(x)];
}

bool inClip(int x, int y) {
    return rectsHold(sim.paint.clip, x, y);
}

uint32_t surfacePixel(Surface surface, int x, int y) {
    if (!surface || x < 0 || y < 0 || x >= surface->width || y >= surface->height) return 0;
    return surface->pixels[size_t(y) * size_t(surface->width) + size_t(x)];
}

} // namespace

uint32_t simToPixel(Colour colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

void simFillRegionBlack(const std::vector<Rect>& rects) {
    for (const Rect& rc : rects)
        for (int y = rc.top; y < rc.bottom; ++y)
            std::fill_n(&pixelAt(rc.left, y), rc.right - rc.left, 0u);
}

// ---- Paint contexts ----

PaintDc beginPaint(Window window, Rect* rcPaint) {
    *rcPaint = {0, 0, 0, 0};
    if (!sim.alive || window != &sim.windowObject) return nullptr;
    ValidatedRegion validated = regionValidate(sim.region);
    if (validated.erase) simFillRegionBlack(validated.rects);
    *rcPaint = validated.box;
    sim.paint = PlatformPaint{};
    sim.paint.open = true;
    sim.paint.clip = std::move(validated.rects);
    return &sim.paint;
}

void endPaint(Window, PaintDc dc) {
    if (dc != &sim.paint) return;
    sim.paint.open = false;
    sim.paint.clip.clear();
}

// Font, colour, mode and pen: the model's (src/platform/model/paint_state.cpp).
PaintState* paintState(PaintDc dc) {
    return drawable(dc) ? &dc->state : nullptr;
}

// ---- Picture copies ----

// A released surface copies nothing, as a copy from a deleted context fails.
void copySurface(PaintDc dc, int x, int y, int width, int height, Surface source, int srcX,
                 int srcY) {
    if (!drawable(dc) || width <= 0 || height <= 0 || (source && source->released)) return;
    for (const Rect& rc : dc->clip) {
        int left = std::max(rc.left, x), right = std::min(rc.right, x + width);
        int top = std::max(rc.top, y), bottom = std::min(rc.bottom, y + height);
        for (int row = top; row < bottom; ++row)
            for (int column = left; column < right; ++column)
                pixelAt(column, row) = surfacePixel(source, srcX + column - x, srcY + row - y);
    }
}

// ---- Pens and lines ----

Pen makePen(Colour colour) {
    sim.pens.push_back(std::make_unique<PlatformPen>(PlatformPen{colour, false}));
    return sim.pens.back().get();
}

void deletePen(Pen pen) {
    if (pen) pen->deleted = true;
}

// Bresenham from (x0, y0) up to but excluding (x1, y1); the default pen is black.
void drawLine(PaintDc dc, int x0, int y0, int x1, int y1) {
    if (!drawable(dc)) return;
    Pen pen = dc->state.pen;
    uint32_t colour = pen && !pen->deleted ? simToPixel(pen->colour) : 0;
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        if (inClip(x, y)) pixelAt(x, y) = colour;
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

// ---- Text log ----

namespace {

// Each line top-aligned, left or centred in rc, one cell per byte, clipped to rc and
// the region; the cell height is the line step.
void drawTextCells(PaintDc dc, const char* text, const Rect& rc, uint32_t flags) {
    Font font = dc->state.font;
    int height = font ? font->info.height : 16;
    int width = font && font->info.width > 0 ? font->info.width : height / 2;
    uint32_t colour = simToPixel(dc->state.colour);
    int top = rc.top;
    for (const char* line = text; *line; top += height) {
        const char* end = line;
        while (*end && *end != '\n')
            ++end;
        int length = int(end - line) * width;
        int left = (flags & DrawCenter) ? (rc.left + rc.right - length) / 2 : rc.left;
        Rect cells = {std::max(left, rc.left), std::max(top, rc.top),
                      std::min(left + length, rc.right), std::min(top + height, rc.bottom)};
        for (int y = cells.top; y < cells.bottom; ++y)
            for (int x = cells.left; x < cells.right; ++x)
                if (inClip(x, y)) pixelAt(x, y) = colour;
        line = *end ? end + 1 : end;
    }
}

} // namespace

void drawText(PaintDc dc, const char* text, const Rect& rc, uint32_t flags) {
    if (!drawable(dc)) return;
    sim.texts.push_back({text, rc, dc->state.font, dc->state.colour, flags,
                         dc->state.mode == modeTransparent, dc->clip, simNow()});
    if (sim.config.textCells && text) drawTextCells(dc, text, rc, flags);
}

// ---- Framebuffer ----

uint32_t simPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= sim.config.clientWidth || y >= sim.config.clientHeight ||
        sim.frame.empty())
        return 0xFFFFFFFF;
    return pixelAt(x, y);
}

const std::vector<uint32_t>& simFramebuffer() {
    return sim.frame;
}
