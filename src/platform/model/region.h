// The Windows model, written once: a window's update region for a backend whose
// toolkit has no region of its own (the simulated platform, the browser). The region
// is a short list of rectangles whose union it is, with the erase flag that goes
// with it. Cannot: stay exact past maxRegionRects rectangles (it becomes their
// bounding box; Windows' own region stays exact). Knows no toolkit: platform.h and
// the standard library only.
#pragma once

#include <platform/platform.h>

#include <cstddef>
#include <vector>

// Past this many rectangles the region becomes their bounding box: a hidden window
// collects invalidations until it shows again, and the list stays short.
constexpr size_t maxRegionRects = 64;

struct UpdateRegion {
    std::vector<Rect> rects; // none inside another, all within the client area
    bool erase = false;      // fill the region black before the next paint
};

bool rectEmpty(const Rect& rc);
Rect rectIntersect(const Rect& a, const Rect& b);
bool rectContains(const Rect& outer, const Rect& inner);
Rect boundingBox(const std::vector<Rect>& rects);               // all zero when there are none
bool rectsMeet(const std::vector<Rect>& rects, const Rect& rc); // some pixel in common
bool rectsHold(const std::vector<Rect>& rects, int x, int y);   // the pixel is in one

// invalidate: rc (null: the whole client area of that size) clipped to the client
// area and merged in: a rectangle already covered adds nothing, one that covers
// others replaces them. erase sets the flag. False, and nothing changes, when no
// pixel of rc lies on the client area.
bool regionAdd(UpdateRegion& region, const Rect* rc, int clientWidth, int clientHeight, bool erase);

// What beginPaint validates: the region's rectangles, their bounding box (rcPaint)
// and whether it was to be erased. The region is left empty, its flag cleared.
struct ValidatedRegion {
    std::vector<Rect> rects;
    Rect box;
    bool erase;
};
ValidatedRegion regionValidate(UpdateRegion& region);
void regionClear(UpdateRegion& region);
