// The probe window procedure, the conformance fixture and the suite's entry point.
#include "probe.h"

// Records the events a window receives as text entries, so that a test can compare their order
// with the one it expects. Timer and key entries are logged before the test's hook runs, so
// whatever a nested loop delivers during the hook stands after them. The fixture resets this
// shared state, opens a window, samples its first picture, then paints it red and empties the log.
Probe probe;

namespace {

const MenuEntry probeMenu[] = {{MenuDropDown, "&Probe", 0}, {MenuItem, "&Go", 7}};

void paint(Window window) {
    // Returning without beginPaint leaves the region unvalidated, so the backend has to deliver
    // the paint again. With leavePending at 2 the log reads "paint left pending" twice, then
    // "paint"; only the last raises paints.
    if (probe.leavePending > 0) {
        --probe.leavePending;
        probe.log.push_back("paint left pending");
        if (probe.onLeavePending) probe.onLeavePending(window);
        return;
    }
    Rect rc{};
    PaintDc dc = beginPaint(window, &rc);
    probe.fontBefore = selectFont(dc, probe.paintFont);
    if (probe.onPaint) {
        probe.onPaint(dc, rc);
    } else if (probe.draw) {
        Pen pen = makePen(probe.fill);
        Pen old = selectPen(dc, pen);
        // Covers the whole bounding box on purpose: pixels between the requested rectangles stay
        // unchanged only if the backend clips.
        for (int y = rc.top; y < rc.bottom; ++y)
            drawLine(dc, rc.left, y, rc.right, y);
        selectPen(dc, old);
        deletePen(pen);
    }
    endPaint(window, dc);
    probe.lastPaint = rc;
    ++probe.paints;
    probe.log.push_back("paint");
}

} // namespace

int32_t probeProc(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case MsgPaint: paint(window); return 0;
    case MsgTimer:
        probe.log.push_back("timer " + std::to_string(wParam));
        if (probe.onTimer) probe.onTimer(window, wParam);
        return 0;
    case MsgChar:
        probe.log.push_back("char " + std::string(1, char(wParam)));
        if (probe.onChar) probe.onChar(window, wParam);
        return 0;
    case MsgLButtonDown: probe.log.push_back("click"); return 0;
    case MsgCommand: probe.log.push_back("command " + std::to_string(wParam & 0xFFFF)); return 0;
    case MsgClose: probe.log.push_back("close"); break; // the default destroys the window
    case MsgDestroy:
        probe.log.push_back("destroy");
        // Must be asked here, while the handler runs; afterwards the window is gone.
        probe.existedAtDestroy = windowExists(window);
        postQuit(probe.destroyQuitCode);
        return 0;
    default: break;
    }
    return defaultWindowProc(window, message, wParam, lParam);
}

void invalidateSpot(Window window) {
    Rect rc = {0, 0, 8, 8};
    invalidate(window, &rc, false);
}

int logCount(const std::string& entry) {
    int count = 0;
    for (const std::string& e : probe.log)
        count += e == entry;
    return count;
}

int logIndex(const std::string& entry) {
    for (size_t i = 0; i < probe.log.size(); ++i)
        if (probe.log[i] == entry) return int(i);
    return -1;
}

void Conformance::SetUp() {
    probe = Probe{};
    probe.draw = false; // the first paint only validates: it shows what the window starts as
    driverReset();
    ASSERT_NE(registerWindowClass({probeProc, "probe", "MYICON", probeMenu, 2}), 0);
    window = createWindow("probe", "Probe", 640, 480);
    ASSERT_NE(window, nullptr);
    showWindow(window, ShowNormal);
    updateWindow(window);
    ASSERT_TRUE(driverWindowShown(window));
    ASSERT_TRUE(driverRunUntil([] { return probe.paints > 0; }));
    client = probe.lastPaint;
    for (int y = 0; y < client.bottom; y += 31)
        for (int x = 0; x < client.right; x += 37)
            before.push_back(driverPixel(x, y));
    // The grid usually misses the far corner: in a 640 by 480 area it ends at x 629, y 465.
    before.push_back(driverPixel(client.right - 1, client.bottom - 1));
    probe.draw = true;
    paintAll();
    ASSERT_EQ(driverPixel(client.right - 1, client.bottom - 1), red);
    // Only the log is emptied; paints keeps its count, so tests compare it with a saved value.
    probe.log.clear();
}

void Conformance::TearDown() {
    driverTearDown();
    probe = Probe{};
}

void Conformance::paintAll() {
    // Saved before the request, so that even a paint delivered at once counts as new.
    int paints = probe.paints;
    invalidate(window, nullptr, false);
    ASSERT_TRUE(driverRunUntil([paints] { return probe.paints > paints; }));
}

int main(int argc, char** argv) {
    driverInit(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
