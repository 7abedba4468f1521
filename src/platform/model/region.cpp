// The Windows model: the update region as a list of rectangles (see region.h).
#include <platform/model/region.h>

#include <algorithm>
#include <utility>

// Right and bottom edges are exclusive, so equal or crossed edges both count as empty.
bool rectEmpty(const Rect& rc) {
    return rc.left >= rc.right || rc.top >= rc.bottom;
}

// Rectangles that don't overlap give crossed edges: spans 0 to 10 and 20 to 30 yield left 20,
// right 10. Test the result with rectEmpty.
Rect rectIntersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool rectContains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

Rect boundingBox(const std::vector<Rect>& rects) {
    if (rects.empty()) return Rect{0, 0, 0, 0};
    // Starting from zeros instead would stretch every box to the origin.
    Rect box = rects.front();
    for (const Rect& rc : rects)
        box = Rect{std::min(box.left, rc.left), std::min(box.top, rc.top),
                   std::max(box.right, rc.right), std::max(box.bottom, rc.bottom)};
    return box;
}

// Rectangles that only share an edge don't meet, as their intersection is empty.
bool rectsMeet(const std::vector<Rect>& rects, const Rect& rc) {
    return std::any_of(rects.begin(), rects.end(),
                       [&rc](const Rect& part) { return !rectEmpty(rectIntersect(part, rc)); });
}

bool rectsHold(const std::vector<Rect>& rects, int x, int y) {
    return std::any_of(rects.begin(), rects.end(), [x, y](const Rect& rc) {
        return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
    });
}

bool regionAdd(UpdateRegion& region, const Rect* rc, int clientWidth, int clientHeight,
               bool erase) {
    Rect area = {0, 0, clientWidth, clientHeight};
    if (rc) area = rectIntersect(area, *rc);
    if (rectEmpty(area)) return false;
    // Set before the early return below, so an area already held can still turn erasing on; a
    // later false never turns it off.
    region.erase = region.erase || erase;
    std::vector<Rect>& rects = region.rects;
    for (const Rect& held : rects)
        if (rectContains(held, area)) return true;
    std::erase_if(rects, [&area](const Rect& held) { return rectContains(area, held); });
    rects.push_back(area);
    // Past the limit the list becomes one box, which may cover extra area but loses none.
    if (rects.size() > maxRegionRects) rects.assign(1, boundingBox(rects));
    return true;
}

ValidatedRegion regionValidate(UpdateRegion& region) {
    ValidatedRegion validated = {std::move(region.rects), Rect{0, 0, 0, 0}, region.erase};
    validated.box = boundingBox(validated.rects);
    // A moved-from vector's contents are unspecified, so the region is cleared explicitly, after
    // its erase flag was copied.
    regionClear(region);
    return validated;
}

void regionClear(UpdateRegion& region) {
    region.rects.clear();
    region.erase = false;
}
