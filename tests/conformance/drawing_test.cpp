// Rule 2 for the painters' other drawings, on whichever backend this program was built
// with: a surface copy over a region of several rectangles, and text clipped to its
// rectangle, left-aligned or centred line by line.
#include "probe.h"

#include <functional>
#include <initializer_list>

namespace {

constexpr uint32_t black = 0;

// The first and last column of row y in [from, to) whose pixel is not red; {-1, -1}
// when there is none.
struct Span {
    int first = -1, last = -1;
};
Span inkOnRow(int y, int from, int to) {
    Span span;
    for (int x = from; x < to; ++x) {
        if (driverPixel(x, y) == rgb(255, 0, 0)) continue;
        if (span.first < 0) span.first = x;
        span.last = x;
    }
    return span;
}

class Drawing : public Conformance {
  protected:
    // One paint of the given rectangles (null: the whole client area) by draw.
    void paintWith(std::function<void(PaintDc)> draw, std::initializer_list<Rect> rects) {
        probe.onPaint = [draw](PaintDc dc, const Rect&) { draw(dc); };
        if (rects.size() == 0) invalidate(window, nullptr, false);
        for (const Rect& rc : rects)
            invalidate(window, &rc, false);
        int paints = probe.paints;
        ASSERT_TRUE(driverRunUntil([paints] { return probe.paints > paints; }));
        driverRunFor(30);
    }
};

} // namespace

// A copy whose own rectangle crosses both rectangles of the region lands where it
// meets each of them, and nowhere else: not in the rest of the region's box, not in
// the rest of the rectangles. (A null surface copies black.)
TEST_F(Drawing, SurfaceCopyLandsInEachRectangleOfTheRegionOnly) {
    paintWith([](PaintDc dc) { copySurface(dc, 14, 0, 31, 480, nullptr, 0, 0); },
              {{10, 10, 20, 20}, {40, 12, 50, 30}});
    struct Case {
        int x, y;
        uint32_t pixel;
    };
    const Case cases[] = {
        {14, 10, black}, {19, 19, black}, {40, 12, black}, {44, 29, black}, // copied
        {13, 15, red},   {45, 20, red}, // in a rectangle, outside the copy
        {30, 15, red},   {25, 25, red},   {17, 24, red},   {42, 11, red}, // box, not region
        {14, 9, red},    {44, 30, red},   {20, 15, red},   {39, 20, red}, // just outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(driverPixel(c.x, c.y), c.pixel) << c.x << "," << c.y;
}

// Texts are top-aligned in their rectangle: centred, each line about the middle;
// left-aligned, from its left edge; and never outside it, however long or tall.
TEST_F(Drawing, TextIsCentredOrLeftAlignedAndClippedToItsRectangle) {
    Font font = createFont(40, 0, 400, 128, "MS Gothic");
    const Rect centred = {100, 40, 500, 130}, left = {100, 140, 500, 190};
    const Rect narrow = {250, 220, 350, 245}; // a text wider and taller than its box
    paintWith(
        [&](PaintDc dc) {
            Font initial = selectFont(dc, font);
            setTextColour(dc, makeColour(255, 255, 255));
            int mode = setTransparentMode(dc);
            drawText(dc, "HH\nHHHHHH", centred, DrawCenter);
            drawText(dc, "HH", left, DrawLeft);
            drawText(dc, "HHHHHHHHHHHH", narrow, DrawCenter);
            restoreMode(dc, mode);
            selectFont(dc, initial);
        },
        {});
    deleteFont(font);

    // Rows through the strokes of the letters: the cell's upper middle.
    for (int line = 0; line < 2; ++line) {
        for (int offset : {16, 22, 28}) {
            int y = centred.top + 40 * line + offset;
            Span ink = inkOnRow(y, centred.left - 40, centred.right + 40);
            ASSERT_GE(ink.first, centred.left) << "row " << y;
            int middle = (ink.first + ink.last + 1) / 2;
            EXPECT_NEAR(middle, (centred.left + centred.right) / 2, 4) << "row " << y;
            EXPECT_GT(ink.last - ink.first, line == 0 ? 20 : 80) << "row " << y;
        }
    }
    for (int offset : {16, 22, 28}) {
        Span ink = inkOnRow(left.top + offset, left.left - 40, left.right);
        EXPECT_GE(ink.first, left.left) << "row " << left.top + offset;
        EXPECT_LE(ink.first, left.left + 6) << "row " << left.top + offset;
        EXPECT_LT(ink.last, left.left + 80) << "row " << left.top + offset;
    }
    for (int y : {narrow.top + 12, narrow.top + 20, narrow.bottom - 1}) {
        Span ink = inkOnRow(y, 150, 450);
        EXPECT_GE(ink.first, narrow.left) << "row " << y;
        EXPECT_LT(ink.last, narrow.right) << "row " << y;
        EXPECT_GE(ink.last, narrow.left) << "row " << y << ": nothing drawn";
    }
    for (int y : {narrow.bottom, narrow.bottom + 6, narrow.top - 1})
        EXPECT_EQ(inkOnRow(y, 150, 450).first, -1) << "row " << y;
}
