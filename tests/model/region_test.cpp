// The model's update region: merging, clipping to the client area, the cap of
// rectangles, and what beginPaint validates.
#include <platform/model/region.h>

#include <gtest/gtest.h>

#include <vector>

// Each region test starts from an empty UpdateRegion, feeds it rectangles through regionAdd with
// one fixed client size, and compares the resulting list, order included. regionValidate then
// moves the collected rectangles, their box and the erase flag out and leaves the region empty.
// The clip tests at the end use a plain list instead. EXPECT_EQ on Rect and on vectors of them
// needs this equality, which stays outside the unnamed namespace so that argument-dependent lookup
// finds it from inside the standard library.
bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

constexpr int clientWidth = 634, clientHeight = 434;

TEST(ModelRegion, MergesClipsAndKeepsNoRectangleInsideAnother) {
    struct Case {
        const char* what;
        std::vector<Rect> added;
        std::vector<Rect> region;
    };
    // The rectangle {5, 5, 5, 9} lies inside the client area but has no width, so it counts as
    // empty.
    const Case cases[] = {
        {"covered adds nothing", {{10, 10, 50, 50}, {20, 20, 30, 30}}, {{10, 10, 50, 50}}},
        {"covering replaces",
         {{20, 20, 30, 30}, {40, 40, 45, 45}, {10, 10, 50, 50}},
         {{10, 10, 50, 50}}},
        {"overlapping both stay",
         {{10, 10, 30, 30}, {20, 20, 40, 40}},
         {{10, 10, 30, 30}, {20, 20, 40, 40}}},
        {"clipped to the client area", {{-5, 400, 10, 500}}, {{0, 400, 10, 434}}},
        {"off the client area: nothing", {{700, 0, 800, 10}, {5, 5, 5, 9}}, {}},
        {"the same twice is once", {{1, 2, 3, 4}, {1, 2, 3, 4}}, {{1, 2, 3, 4}}},
    };
    for (const Case& c : cases) {
        UpdateRegion region;
        for (const Rect& rc : c.added)
            regionAdd(region, &rc, clientWidth, clientHeight, false);
        EXPECT_EQ(region.rects, c.region) << c.what;
    }
}

TEST(ModelRegion, WholeAreaAndEraseFlag) {
    UpdateRegion region;
    Rect off = {-20, -20, -1, -1};
    EXPECT_FALSE(regionAdd(region, &off, clientWidth, clientHeight, true));
    EXPECT_FALSE(region.erase); // nothing added, nothing to erase
    Rect spot = {5, 5, 9, 9};
    EXPECT_TRUE(regionAdd(region, &spot, clientWidth, clientHeight, true));
    // A true result does not mean the list changed: this rectangle was already in it.
    EXPECT_TRUE(regionAdd(region, &spot, clientWidth, clientHeight, false)); // covered
    EXPECT_TRUE(region.erase); // an erase asked for stays until the paint
    // A null rectangle stands for the whole client area, which covers and so replaces the spot.
    EXPECT_TRUE(regionAdd(region, nullptr, clientWidth, clientHeight, false));
    EXPECT_EQ(region.rects, (std::vector<Rect>{{0, 0, clientWidth, clientHeight}}));
}

TEST(ModelRegion, PastTheCapBecomesTheBoundingBox) {
    UpdateRegion region;
    for (int i = 0; i < int(maxRegionRects); ++i) {
        Rect row = {10, 2 * i, 20, 2 * i + 1}; // disjoint rows
        regionAdd(region, &row, clientWidth, clientHeight, false);
    }
    ASSERT_EQ(region.rects.size(), maxRegionRects); // at the cap, still a list
    Rect last = {300, 300, 310, 310};
    regionAdd(region, &last, clientWidth, clientHeight, false);
    // Left 10 and top 0 come from the rows, right and bottom 310 from the last rectangle. This
    // holds only while the lowest row's bottom, 2 * maxRegionRects - 1, is at most 310.
    EXPECT_EQ(region.rects, (std::vector<Rect>{{10, 0, 310, 310}}));
}

TEST(ModelRegion, ValidatingTakesTheRectanglesTheirBoxAndTheFlag) {
    UpdateRegion region;
    Rect a = {10, 20, 30, 40}, b = {50, 5, 60, 25};
    regionAdd(region, &a, clientWidth, clientHeight, true);
    regionAdd(region, &b, clientWidth, clientHeight, false);
    ValidatedRegion validated = regionValidate(region);
    EXPECT_EQ(validated.rects, (std::vector<Rect>{a, b}));
    // Left and top are the minima (10 of 10 and 50, 5 of 20 and 5), right and bottom the maxima.
    EXPECT_EQ(validated.box, (Rect{10, 5, 60, 40}));
    EXPECT_TRUE(validated.erase);
    EXPECT_TRUE(region.rects.empty());
    EXPECT_FALSE(region.erase);

    ValidatedRegion none = regionValidate(region); // a paint nobody asked for
    EXPECT_TRUE(none.rects.empty());
    EXPECT_EQ(none.box, (Rect{0, 0, 0, 0}));
    EXPECT_FALSE(none.erase);
}

TEST(ModelRegion, ClipTestsOfTextsAndPixels) {
    const std::vector<Rect> clip = {{0, 0, 10, 10}, {20, 0, 30, 10}};
    // The two share just the pixel (9, 9), which is enough to meet.
    EXPECT_TRUE(rectsMeet(clip, Rect{9, 9, 12, 12}));
    EXPECT_FALSE(rectsMeet(clip, Rect{10, 0, 20, 10})); // the gap between them
    EXPECT_FALSE(rectsMeet(clip, Rect{0, 10, 30, 20})); // edges are exclusive
    EXPECT_TRUE(rectsHold(clip, 29, 9));
    EXPECT_FALSE(rectsHold(clip, 30, 9));
    EXPECT_FALSE(rectsHold(clip, 15, 5));
}

} // namespace
