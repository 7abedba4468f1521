// Start-up: the second-copy guard, the window's place, starting minimised.
#include <support/fixture.h>

#include <app/startup.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using StartupTest = SimTest;

TEST_F(StartupTest, ASecondCopyWarnsWithItsFileNameAndLeavesWithZero) {
    simHoldGuard("20030410_Orvendel_produce");
    EXPECT_EQ(programMain(0), 0);
    ASSERT_EQ(simBoxes().size(), 1u);
    const SimBox& box = simBoxes()[0];
    EXPECT_EQ(box.text, "typing.exe\n二重起動しちゃだめだよ？");
    EXPECT_EQ(box.caption, "二重起動");
    EXPECT_EQ(box.style, uint32_t(BoxOk | BoxIconWarning));
    EXPECT_FALSE(box.owned);
    EXPECT_EQ(simWindow(), nullptr);
    EXPECT_EQ(simLiveFonts(), 0);
}

// The second copy's handle on the name is released after its warning, before it leaves.
TEST_F(StartupTest, ASecondCopyReleasesItsGuardAfterTheWarning) {
    simHoldGuard("20030410_Orvendel_produce");
    ASSERT_FALSE(bootGame());
    const std::vector<std::string>& calls = simCalls();
    auto box = std::find(calls.begin(), calls.end(), "messageBox 二重起動");
    ASSERT_NE(box, calls.end());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "releaseInstanceGuard"), 1);
    EXPECT_NE(std::find(box, calls.end(), "releaseInstanceGuard"), calls.end());
}

// A start that makes no window must not pass for a normal one: the backend has told
// why (standard error), and the exit code is not 0. No box, no resources left.
TEST_F(StartupTest, AStartWithoutAWindowSaysWhyAndLeavesWithOne) {
    simFailNextWindow();
    EXPECT_EQ(programMain(0), 1);
    EXPECT_EQ(simWindow(), nullptr);
    EXPECT_TRUE(simBoxes().empty());
    ASSERT_EQ(simErrors().size(), 1u);
    EXPECT_EQ(simErrors()[0].rfind("cannot make the window", 0), 0u) << simErrors()[0];
    EXPECT_EQ(simLiveFonts(), 0);
    const std::vector<std::string>& calls = simCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "releaseInstanceGuard"), 1);
}

TEST_F(StartupTest, AFileNameTooLongForTheWarningLeavesOnlyTheSentence) {
    SimConfig config;
    config.programPath = "C:\\games\\" + std::string(128, 'x'); // 128 + NUL > 128 bytes
    resetWorld(config);
    simHoldGuard("20030410_Orvendel_produce");
    programMain(0);
    ASSERT_EQ(simBoxes().size(), 1u);
    EXPECT_EQ(simBoxes()[0].text, "\n二重起動しちゃだめだよ？");

    char name[128];
    config.programPath = "/usr/games/" + std::string(127, 'y');
    config.pathSeparator = '/';
    resetWorld(config);
    EXPECT_EQ(programFileName(name, sizeof name), 127);
    EXPECT_EQ(programFileName(name, 127), 0);
}

// A backslash can be the second byte of a double-byte character (表 is 0x95 0x5C):
// the name starts after the last separator that is a character of its own.
TEST_F(StartupTest, TheFileNameIsCutAtASeparatorNotInsideACharacter) {
    struct Case {
        const char* path;
        const char* name;
    };
    for (const Case& c :
         {Case{"C:\\ゲーム\\表.exe", "表.exe"}, Case{"C:\\表\\typing.exe", "typing.exe"},
          Case{"表示.exe", "表示.exe"}, Case{"C:\\a\\b\\", ""}}) {
        SCOPED_TRACE(c.name);
        SimConfig config;
        config.programPath = c.path;
        resetWorld(config);
        char name[128];
        EXPECT_EQ(programFileName(name, sizeof name), int(std::string(c.name).size()));
        EXPECT_STREQ(name, c.name);
    }
}

TEST_F(StartupTest, TheWindowIsCentredOnTheWholeScreenAndOpensWithAWipe) {
    ASSERT_TRUE(bootGame());
    Rect rc = simWindowRect();
    EXPECT_EQ(rc.left, (1920 - 640) / 2);
    EXPECT_EQ(rc.top, (1080 - 480) / 2);
    EXPECT_EQ(rc.right - rc.left, 640);
    EXPECT_EQ(rc.bottom - rc.top, 480);
    EXPECT_EQ(simPaints(), 1);
    EXPECT_EQ(game.transitionActive, 1);
    EXPECT_TRUE(simTexts().empty()); // the first paint is a wipe frame, not the title
}

TEST_F(StartupTest, StartedMinimisedItPaintsOnlyOnceRestored) {
    ASSERT_TRUE(bootGame(1));
    simAdvance(2000);
    EXPECT_EQ(simPaints(), 0);
    simRestore();
    EXPECT_EQ(simPaints(), 1);
    EXPECT_EQ(game.transitionActive, 1);
}

// A whole run of the program: the player presses Esc at the first frame and says Yes.
int runOnce() {
    game = GameState{};
    simQueueBoxAnswer(AnswerYes);
    simAfterTick(TIMER_FRAME, [] { simPostChar(27); });
    return programMain(0);
}

TEST_F(StartupTest, AfterTheFirstCopyHasGoneANewOneStarts) {
    EXPECT_EQ(runOnce(), 0);
    EXPECT_EQ(runOnce(), 0);
    int windows = 0;
    for (const std::string& call : simCalls())
        windows += call == "createWindow";
    EXPECT_EQ(windows, 2);
    for (const SimBox& box : simBoxes())
        EXPECT_NE(box.caption, "二重起動");
}

} // namespace
