// The screen machine: every input on every screen, the wipe gate, the menu rules
// and the close confirmation, driven on the simulated platform.
#include <support/file_bytes.h>
#include <support/fixture.h>
#include <support/menu_rules.h>

#include <records/records.h>

#include <ostream>
#include <string>

namespace {

// The values index inputNames, so both lists must keep the same order.
enum Input { Enter, LeftClick, Space, RightClick, Start, Title, Records };
const char* const inputNames[] = {"Enter", "LeftClick", "Space",  "RightClick",
                                  "Start", "Title",     "Records"};

// Keys go in as characters, clicks as mouse input and the last three as menu commands, so one
// table can cover them all.
void send(Input input) {
    switch (input) {
    case Enter: simChar(13); break;
    case LeftClick: simLeftClick(); break;
    case Space: simChar(32); break;
    case RightClick: simRightClick(); break;
    case Start: simCommand(IDM_START); break;
    case Title: simCommand(IDM_TITLE); break;
    case Records: simCommand(IDM_RECORDS); break;
    }
}

// Drives the program from its start to the screen, with no wipe running.
void reach(int32_t screen) {
    bootToTitle();
    switch (screen) {
    case ScreenRecords:
        simRightClick();
        finishWipe();
        break;
    case ScreenCountdown: enterCountdown(); break;
    case ScreenPlaying: enterPlaying(); break;
    case ScreenTimeOver:
        enterPlaying();
        simAdvance(120 * 1000);
        break;
    // The title needs no more steps. A screen without a case of its own, such as ScreenStarting,
    // also lands here and fails the check below.
    default: break;
    }
    ASSERT_EQ(game.screen, screen);
    ASSERT_EQ(game.transitionActive, 0);
}

struct Transition {
    int32_t from;
    Input input;
    int32_t to; // the screen right after the input
    bool wipe;  // the change starts a wipe
};

// Five screens by seven inputs make 35 rows, each pair once. ScreenStarting has no rows, because
// it is reached under a wipe and passes straight into the countdown. Enter pairs with the left
// click and Space with the right: on each screen the two of a pair lead to the same place.
const Transition transitions[] = {
    {ScreenTitle, Enter, ScreenStarting, true},
    {ScreenTitle, LeftClick, ScreenStarting, true},
    {ScreenTitle, Space, ScreenRecords, true},
    {ScreenTitle, RightClick, ScreenRecords, true},
    {ScreenTitle, Start, ScreenStarting, true},
    {ScreenTitle, Title, ScreenTitle, false},
    {ScreenTitle, Records, ScreenRecords, true},
    {ScreenPlaying, Enter, ScreenPlaying, false},
    {ScreenPlaying, LeftClick, ScreenPlaying, false},
    {ScreenPlaying, Space, ScreenPlaying, false},
    {ScreenPlaying, RightClick, ScreenPlaying, false},
    {ScreenPlaying, Start, ScreenStarting, true},
    {ScreenPlaying, Title, ScreenTitle, true},
    {ScreenPlaying, Records, ScreenPlaying, false},
    {ScreenRecords, Enter, ScreenTitle, true},
    {ScreenRecords, LeftClick, ScreenTitle, true},
    {ScreenRecords, Space, ScreenTitle, true},
    {ScreenRecords, RightClick, ScreenTitle, true},
    {ScreenRecords, Start, ScreenStarting, true},
    {ScreenRecords, Title, ScreenTitle, true},
    {ScreenRecords, Records, ScreenRecords, false},
    {ScreenCountdown, Enter, ScreenCountdown, false},
    {ScreenCountdown, LeftClick, ScreenCountdown, false},
    {ScreenCountdown, Space, ScreenCountdown, false},
    {ScreenCountdown, RightClick, ScreenCountdown, false},
    {ScreenCountdown, Start, ScreenStarting, true},
    {ScreenCountdown, Title, ScreenTitle, true},
    {ScreenCountdown, Records, ScreenCountdown, false},
    {ScreenTimeOver, Enter, ScreenRecords, true},
    {ScreenTimeOver, LeftClick, ScreenRecords, true},
    {ScreenTimeOver, Space, ScreenRecords, true},
    {ScreenTimeOver, RightClick, ScreenRecords, true},
    {ScreenTimeOver, Start, ScreenStarting, true},
    {ScreenTimeOver, Title, ScreenTitle, true},
    {ScreenTimeOver, Records, ScreenRecords, true},
};

// The names also become parts of test names, where GoogleTest takes only letters, digits and
// underscores, so they must have no spaces.
const char* screenName(int32_t screen) {
    switch (screen) {
    case ScreenTitle: return "Title";
    case ScreenStarting: return "Starting";
    case ScreenCountdown: return "Countdown";
    case ScreenPlaying: return "Playing";
    case ScreenTimeOver: return "TimeOver";
    case ScreenRecords: return "Records";
    default: return "Unknown";
    }
}

// How GoogleTest shows a row (in the test list and in failures), and its test's name.
void PrintTo(const Transition& t, std::ostream* out) {
    *out << inputNames[t.input] << " on " << screenName(t.from) << " leads to " << screenName(t.to)
         << (t.wipe ? " with a wipe" : " at once");
}

// Joins screen and input, for example TitleEnter. GoogleTest needs the names to be unique, which
// holds as long as no pair has two rows.
std::string transitionName(const ::testing::TestParamInfo<Transition>& info) {
    const Transition& t = info.param;
    return std::string(screenName(t.from)) + inputNames[t.input];
}

// Derives from TestWithParam, not from SimTest, so it has to reset the world itself before each
// row.
class TransitionTest : public ::testing::TestWithParam<Transition> {
  protected:
    void SetUp() override { resetWorld(); }
};

TEST_P(TransitionTest, InputLeadsWhereTheTableSays) {
    const Transition& t = GetParam();
    reach(t.from);
    game.countdown = 2; // only IDM_START puts the count back to 3
    send(t.input);
    EXPECT_EQ(game.screen, t.to);
    EXPECT_EQ(game.transitionActive, t.wipe ? 1 : 0);
    // Enter and the left click on the title also start a game, yet they must leave the 2 alone.
    EXPECT_EQ(game.countdown, t.input == Start ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(AllScreens, TransitionTest, ::testing::ValuesIn(transitions),
                         transitionName);

using ScreenTest = SimTest;

TEST_F(ScreenTest, EveryInputDuringAWipeIsDroppedButEscAndCloseStillAsk) {
    bootToTitle();
    simChar(13);
    ASSERT_EQ(game.transitionActive, 1);
    for (Input input : {Enter, LeftClick, Space, RightClick, Start, Title, Records})
        send(input);
    // Sent apart from the loop because Input has no entry for them. An IDM_EXIT that got through
    // would show the close box, which the empty box list rules out.
    simCommand(IDM_RESET);
    simCommand(IDM_EXIT);
    EXPECT_EQ(game.screen, ScreenStarting);
    EXPECT_TRUE(simBoxes().empty());

    // Each asks in a box of its own. No answer is queued here, and the window must still be there
    // afterwards.
    simChar(27);
    simCloseButton();
    ASSERT_EQ(simBoxes().size(), 2u);
    EXPECT_EQ(simBoxes()[0].text, "ログアウトする？");
    EXPECT_EQ(simBoxes()[1].text, "ログアウトする？");
    EXPECT_NE(simWindow(), nullptr);
}

TEST_F(ScreenTest, ACountdownLeftForTheTitleResumesWhereItStoodUnlessStartedFromTheMenu) {
    bootToTitle();
    enterCountdown();
    simAdvance(1000);
    ASSERT_EQ(game.countdown, 2);
    simCommand(IDM_TITLE);
    finishWipe();
    EXPECT_EQ(game.countdown, 2);

    simChar(13);
    finishWipe();
    EXPECT_EQ(game.countdown, 2);
    simAdvance(2000); // 2 -> 1 -> 0: the game starts two ticks earlier
    EXPECT_EQ(game.countdown, 0);
    // The new game is made ready when 0 is painted, one tick before the play screen opens.
    EXPECT_EQ(game.secondsLeft, 120);

    simCommand(IDM_TITLE);
    finishWipe();
    // Unlike Enter, the menu command puts the count, left at 0, back to 3.
    simCommand(IDM_START);
    EXPECT_EQ(game.countdown, 3);
}

TEST_F(ScreenTest, MenuItemsAreEnabledByTheScreenWhenADropDownOpens) {
    ASSERT_TRUE(bootGame());
    for (const MenuRule& c : menuRules) {
        // The screen is written directly instead of being reached, and no time passes: the items
        // must follow game.screen alone, set afresh each time a menu opens.
        game.screen = c.screen;
        int draws = simMenuBarDraws();
        simOpenMenu();
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(simMenuEnabled(IDM_TITLE), c.title);
        EXPECT_EQ(simMenuEnabled(IDM_RECORDS), c.records);
        EXPECT_EQ(simMenuEnabled(IDM_RESET), c.reset);
        EXPECT_TRUE(simMenuEnabled(IDM_START));
        EXPECT_TRUE(simMenuEnabled(IDM_EXIT));
        EXPECT_EQ(simMenuBarDraws(), draws + 1);
    }
}

TEST_F(ScreenTest, CloseAnsweredNoChangesNothing) {
    reach(ScreenTitle);
    // The answer must be queued first: the box opens and is answered inside simCommand.
    simQueueBoxAnswer(AnswerNo);
    simCommand(IDM_EXIT);
    ASSERT_EQ(simBoxes().size(), 1u);
    const SimBox& box = simBoxes()[0];
    EXPECT_EQ(box.caption, "鯖にも事情ってもんが…");
    EXPECT_EQ(box.style, uint32_t(BoxYesNo | BoxIconQuestion));
    EXPECT_TRUE(box.owned);
    EXPECT_NE(simWindow(), nullptr);
    EXPECT_FALSE(simQuitPosted());
    // Fonts and the frame timer are released only after a Yes, so a No must leave all five fonts
    // and the timer in place.
    EXPECT_EQ(simLiveFonts(), 5);
    EXPECT_TRUE(simTimerRunning(TIMER_FRAME));
}

TEST_F(ScreenTest, CloseAnsweredYesSavesReleasesStopsTimersAndQuitsWithZero) {
    reach(ScreenCountdown); // the clock runs
    game.hiScore = 1234;
    game.bestCombo = 56;
    // Start-up has already filled the call log; the saved length cuts off all but the calls made
    // by the close.
    size_t before = simCalls().size();
    simQueueBoxAnswer(AnswerYes);
    simCloseButton();

    std::vector<std::string> calls(simCalls().begin() + long(before), simCalls().end());
    // The order is checked as well as the calls: ask, save, release fonts and pictures, stop the
    // timers, destroy the window, quit. The fonts show by height in the order they were made, so
    // 20 comes twice, once for each font of that height.
    std::vector<std::string> expected = {
        "messageBox 鯖にも事情ってもんが…",
        "writeProfile myHiscore 0=1234",
        "writeProfile myHiscore 1=56",
        "deleteFont 20",
        "deleteFont 25",
        "deleteFont 20",
        "deleteFont 30",
        "deleteFont 40",
        "releasePicture TOP",
        "releasePicture GAME",
        "releasePicture HISCORE",
        "killTimer 100",
        "killTimer 200",
        "destroyWindow",
        "postQuit 0",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(simLiveFonts(), 0);
    EXPECT_EQ(simLivePictures(), 0);
    EXPECT_TRUE(simQuitPosted());
    EXPECT_EQ(simQuitCode(), 0);
    EXPECT_EQ(simWindow(), nullptr);
    std::string file = readBytes(simRecordsPath());
    EXPECT_NE(file.find("0=1234"), std::string::npos) << file;
    EXPECT_NE(file.find("1=56"), std::string::npos) << file;
}

TEST_F(ScreenTest, TimersThatWillNotStopAreReportedAndTheCloseGoesOn) {
    reach(ScreenCountdown);
    simFailNextKillTimer(TIMER_CLOCK);
    simFailNextKillTimer(TIMER_FRAME);
    simQueueBoxAnswer(AnswerYes);
    simChar(27);
    // One question and two warnings, one for each timer that failed to stop.
    ASSERT_EQ(simBoxes().size(), 3u);
    EXPECT_EQ(simBoxes()[1].text, "KillTimer(M) Error!");
    EXPECT_EQ(simBoxes()[2].text, "KillTimer(E) Error!");
    for (int i : {1, 2}) {
        EXPECT_EQ(simBoxes()[size_t(i)].caption, "Error");
        EXPECT_EQ(simBoxes()[size_t(i)].style, uint32_t(BoxOk | BoxIconWarning));
    }
    EXPECT_TRUE(simQuitPosted());
    // The id becomes 0 when the clock is stopped, as at time over; here the stop failed, so it
    // keeps its value.
    EXPECT_NE(game.clockTimer, 0u);
}

TEST_F(ScreenTest, EscAnsweredNoOnThePlayScreenIsJudgedAsAMiss) {
    reach(ScreenPlaying);
    simQueueBoxAnswer(AnswerNo);
    // After a No the same character goes on to the typing check, where Esc is a wrong key: one
    // beep and a miss.
    simChar(27);
    EXPECT_EQ(simBoxes().size(), 1u);
    EXPECT_EQ(simBeeps(), 1);
    EXPECT_STREQ(game.reactionText, "MISS!");
    EXPECT_EQ(game.lastKeyCorrect, 0);
}

TEST_F(ScreenTest, EscAnsweredYesOnThePlayScreenJudgesNothing) {
    reach(ScreenPlaying);
    simQueueBoxAnswer(AnswerYes);
    simChar(27);
    // After a Yes the window is gone and the character must not reach the typing check.
    EXPECT_EQ(simBeeps(), 0);
    EXPECT_EQ(simWindow(), nullptr);
}

TEST_F(ScreenTest, TimeRunningOutUnderTheCloseBoxLeavesThePlayerOnTimeOver) {
    reach(ScreenPlaying);
    simAdvance(118 * 1000);
    ASSERT_EQ(game.secondsLeft, 2);
    typeNextCorrect();
    // The box stays up for 3000 ms while the clock goes on. Two ticks use up the seconds left, and
    // the time-over paint runs under the box and stops the clock.
    simQueueBoxAnswer(AnswerNo, 3000);
    simChar(27);
    EXPECT_EQ(game.screen, ScreenTimeOver);
    EXPECT_EQ(game.clockTimer, 0u);
    EXPECT_EQ(game.gameMaxCombo, 1); // folded in at time over, under the box
    EXPECT_EQ(simBeeps(), 0);        // the Esc is not judged off the play screen
}

TEST_F(ScreenTest, UnknownCommandsAndTimersDoNothing) {
    reach(ScreenTitle);
    GameState before = game;
    simCommand(40006);
    // Handed straight to the window procedure, with 300 as the id of a timer the program does not
    // know; it must still return 0.
    EXPECT_EQ(mainWindowProc(simWindow(), MsgTimer, 300, 0), 0);
    EXPECT_EQ(game.screen, before.screen);
    EXPECT_EQ(game.transitionActive, 0);
}

} // namespace
