// The model's timers: the grid arithmetic every backend's quiet timer relies on, a
// late tick's next one, and the table's order of due timers.
#include <platform/model/timers.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ModelGrid, NextPointIsStrictlyAfterNowOnTheGrid) {
    struct Case {
        int64_t origin, period, now, next;
    };
    const Case cases[] = {
        {100, 50, 80, 100},   // the origin still ahead is the next point
        {100, 50, 100, 150},  // now on a point: the one after it
        {100, 50, 101, 150},  // just past a point
        {100, 50, 149, 150},  // just before the next
        {100, 50, 300, 350},  // several periods on, exactly on a point
        {100, 50, 333, 350},  // several periods on, between points
        {0, 1000, 999, 1000}, // the game clock's period
        // Nanoseconds of a steady clock days after boot: no rounding at that size.
        {259200000000000, 50000000, 259200123456789, 259200150000000},
        {7, 1, 7, 8}, // the shortest period
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextGridPoint(c.origin, c.period, c.now), c.next)
            << c.origin << " + k * " << c.period << " after " << c.now;
}

// Win32 waits period - elapsed % period for the next point: the same point.
TEST(ModelGrid, AgreesWithTheRemainderForm) {
    for (int64_t period : {10, 50, 1000})
        for (int64_t elapsed = 0; elapsed < 3 * period; elapsed += 7)
            EXPECT_EQ(nextGridPoint(0, period, elapsed) - elapsed, period - elapsed % period)
                << period << " " << elapsed;
}

TEST(ModelTimers, ALateTickStaysOnItsGridUnlessAWholePeriodBehind) {
    struct Case {
        int64_t due, now, next;
    };
    const Case cases[] = {
        {100, 100, 150},                    // on time
        {100, 130, 150},                    // late by less than a period: still on the grid
        {100, 149, 150},   {100, 150, 200}, // a whole period behind: once, then a period from now
        {100, 1234, 1284},
    };
    for (const Case& c : cases) {
        ModelTimer timer{1, 50, c.due, false};
        takeTick(timer, c.now);
        EXPECT_EQ(timer.due, c.next) << "due " << c.due << " taken at " << c.now;
    }
}

TEST(ModelTimers, ClearedQuietTimerTicksAtTheNextPointOfItsGrid) {
    struct Case {
        int64_t due, now, next;
    };
    const Case cases[] = {
        {300, 280, 300}, // its next point still ahead: unchanged
        {100, 280, 300}, // points passed while quiet: the next one after now
        {100, 300, 350}, // now on a point: that one has passed
    };
    for (const Case& c : cases) {
        ModelTimer timer{1, 50, c.due, true};
        realignToGrid(timer, c.now);
        EXPECT_EQ(timer.due, c.next) << "due " << c.due << " cleared at " << c.now;
    }
}

TEST(ModelTimers, TableStartsRestartsAndStops) {
    TimerTable timers;
    startTimer(timers, 200, 1000, 0);
    startTimer(timers, 100, 50, 0);
    startTimer(timers, 150, 20, 5);
    ASSERT_EQ(timers.size(), 3u);
    EXPECT_EQ(timers[0].id, 100u); // kept in order of id
    EXPECT_EQ(timers[1].id, 150u);
    EXPECT_EQ(timers[2].id, 200u);

    findTimer(timers, 100)->quiet = true;
    ModelTimer& restarted = startTimer(timers, 100, 30, 40); // afresh: a period from now
    EXPECT_EQ(timers.size(), 3u);
    EXPECT_EQ(restarted.due, 70);
    EXPECT_EQ(restarted.period, 30);
    EXPECT_FALSE(restarted.quiet);

    EXPECT_TRUE(stopTimer(timers, 150));
    EXPECT_FALSE(stopTimer(timers, 150));
    EXPECT_EQ(findTimer(timers, 150), nullptr);
    EXPECT_EQ(timers.size(), 2u);
}

TEST(ModelTimers, FirstDueIsTheEarliestThenTheLowestIdAndQuietOnlyWhenAsked) {
    TimerTable timers;
    startTimer(timers, 7, 50, 0);  // due 50
    startTimer(timers, 3, 50, 0);  // due 50
    startTimer(timers, 5, 40, 20); // due 60
    EXPECT_EQ(firstDueTimer(timers, 49, false), nullptr);
    EXPECT_EQ(firstDueTimer(timers, 50, false)->id, 3u); // equal times: the lower id
    findTimer(timers, 3)->due = 45;
    findTimer(timers, 7)->due = 40;
    EXPECT_EQ(firstDueTimer(timers, 70, false)->id, 7u); // fell due first

    findTimer(timers, 7)->quiet = true;
    EXPECT_EQ(firstDueTimer(timers, 70, false)->id, 3u);
    EXPECT_EQ(firstDueTimer(timers, 70, true)->id, 7u);
    int64_t due = 0;
    ASSERT_TRUE(earliestDue(timers, false, &due));
    EXPECT_EQ(due, 45);
    ASSERT_TRUE(earliestDue(timers, true, &due));
    EXPECT_EQ(due, 40);

    findTimer(timers, 3)->quiet = true;
    findTimer(timers, 5)->quiet = true;
    EXPECT_FALSE(earliestDue(timers, false, &due)); // nothing to wake for
    EXPECT_EQ(firstDueTimer(timers, 1000, false), nullptr);
}

} // namespace
