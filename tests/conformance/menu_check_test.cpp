// The check mark of a drop-down item (checkMenuItem): it shows what the core last set,
// and choosing the item leaves it to the core.
#include "probe.h"

namespace {

constexpr uint16_t probeItem = 7; // "&Go" of the probe's menu

} // namespace

TEST_F(Conformance, MenuCheckMarkShowsWhatTheCoreSetAndChoosingLeavesIt) {
    Menu menu = windowMenu(window);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(driverMenuChecked(probeItem)); // an item starts unchecked
    checkMenuItem(menu, probeItem, true);
    driverRunFor(20);
    EXPECT_TRUE(driverMenuChecked(probeItem));
    // Chosen twice: the command arrives each time and the mark stays as the core left it.
    for (int i = 0; i < 2; ++i) {
        driverCommand(probeItem);
        ASSERT_TRUE(driverRunUntil([i] { return logCount("command 7") == i + 1; }));
        EXPECT_TRUE(driverMenuChecked(probeItem)) << "after choice " << i + 1;
    }
    checkMenuItem(menu, probeItem, false);
    driverRunFor(20);
    EXPECT_FALSE(driverMenuChecked(probeItem));
    driverCommand(probeItem);
    ASSERT_TRUE(driverRunUntil([] { return logCount("command 7") == 3; }));
    EXPECT_FALSE(driverMenuChecked(probeItem));
    checkMenuItem(menu, 9999, true); // no such item: nothing happens
    EXPECT_FALSE(driverMenuChecked(probeItem));
}
