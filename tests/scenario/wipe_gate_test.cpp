// The wipe gate: while a wipe runs into any of its three targets, Enter, Space,
// both buttons and every menu command change nothing; Esc and the close button
// still ask.
#include <support/fixture.h>

#include <ostream>
#include <string>

namespace {

struct GateInput {
    const char* name;
    void (*send)();
};

const GateInput gatedInputs[] = {
    {"Enter", [] { simChar(13); }},
    {"Space", [] { simChar(32); }},
    {"left click", [] { simLeftClick(); }},
    {"right click", [] { simRightClick(); }},
    {"IDM_START", [] { simCommand(IDM_START); }},
    {"IDM_TITLE", [] { simCommand(IDM_TITLE); }},
    {"IDM_RECORDS", [] { simCommand(IDM_RECORDS); }},
    {"IDM_RESET", [] { simCommand(IDM_RESET); }},
    {"IDM_EXIT", [] { simCommand(IDM_EXIT); }},
};

enum Wipe { OpeningWipe, IntoTitle, IntoRecords, IntoStarting };

struct GateCase {
    Wipe wipe;
    int32_t target;
    int frames; // wipe frames run before the input: 0 (none yet), closing, opening
};

std::string describe(const GateCase& c) {
    const char* names[] = {"the opening wipe", "into the title", "into the records", "into a game"};
    return std::string(names[c.wipe]) + " after " + std::to_string(c.frames) + " frames";
}

// How GoogleTest shows a case (in the test list and in failures): in words, not bytes.
void PrintTo(const GateCase& c, std::ostream* out) {
    *out << describe(c);
}

// Starts the wipe and runs the given number of its frames (one per 50 ms tick).
void startWipe(const GateCase& c) {
    resetWorld();
    if (c.wipe == OpeningWipe) {
        ASSERT_TRUE(bootGame()); // its first frame is the window's first paint
    } else {
        bootToTitle();
        if (c.wipe == IntoTitle) {
            simRightClick();
            finishWipe();
            simChar(13);
        } else if (c.wipe == IntoRecords) {
            simRightClick();
        } else {
            simChar(13);
        }
    }
    for (int i = c.wipe == OpeningWipe ? 1 : 0; i < c.frames; ++i)
        simAdvance(50);
    ASSERT_EQ(game.transitionActive, 1);
    ASSERT_EQ(game.screen, c.target);
    int closingFrames = c.wipe == OpeningWipe ? 5 : 21;
    ASSERT_EQ(game.wipePhase, c.frames > closingFrames ? 1 : 0);
}

const GateCase gateCases[] = {
    {OpeningWipe, ScreenTitle, 1},     {OpeningWipe, ScreenTitle, 3},
    {OpeningWipe, ScreenTitle, 15},    {IntoTitle, ScreenTitle, 0},
    {IntoTitle, ScreenTitle, 5},       {IntoTitle, ScreenTitle, 30},
    {IntoRecords, ScreenRecords, 0},   {IntoRecords, ScreenRecords, 5},
    {IntoRecords, ScreenRecords, 30},  {IntoStarting, ScreenStarting, 0},
    {IntoStarting, ScreenStarting, 5}, {IntoStarting, ScreenStarting, 30},
};

class WipeGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(WipeGate, InputsThatWouldChangeTheScreenAreDropped) {
    const GateCase& c = GetParam();
    for (const GateInput& input : gatedInputs) {
        SCOPED_TRACE(std::string(input.name) + " during " + describe(c));
        startWipe(c);
        game.countdown = 2; // IDM_START would set it to 3
        GameState before = game;
        size_t calls = simCalls().size();
        int paints = simPaints();
        input.send();
        EXPECT_EQ(game.screen, c.target);
        EXPECT_EQ(game.transitionActive, 1);
        EXPECT_EQ(game.wipePhase, before.wipePhase);
        EXPECT_EQ(game.wipeStep, before.wipeStep);
        EXPECT_EQ(game.countdown, 2);
        EXPECT_EQ(game.hiScore, before.hiScore);
        EXPECT_EQ(game.score, before.score);
        EXPECT_EQ(simCalls().size(), calls); // no box, no save, no timer, no destroy
        EXPECT_EQ(simPaints(), paints);      // and no frame of its own

        finishWipe(); // the wipe goes on to its own target
        EXPECT_EQ(game.screen, c.target == ScreenStarting ? ScreenCountdown : c.target);
        EXPECT_TRUE(simBoxes().empty());
        EXPECT_NE(simWindow(), nullptr);
    }
}

TEST_P(WipeGate, EscAndTheCloseButtonStillAsk) {
    const GateCase& c = GetParam();
    for (bool escape : {true, false}) {
        SCOPED_TRACE(std::string(escape ? "Esc" : "close button") + " during " + describe(c));
        startWipe(c);
        simQueueBoxAnswer(AnswerNo, 120); // up for two frame ticks and more
        if (escape)
            simChar(27);
        else
            simCloseButton();
        ASSERT_EQ(simBoxes().size(), 1u);
        EXPECT_EQ(simBoxes()[0].text, "ログアウトする？");
        EXPECT_EQ(game.screen, c.target);
        EXPECT_NE(simWindow(), nullptr);

        simQueueBoxAnswer(AnswerYes);
        if (escape)
            simChar(27);
        else
            simCloseButton();
        EXPECT_EQ(simBoxes().size(), 2u);
        EXPECT_EQ(simWindow(), nullptr);
        EXPECT_TRUE(simQuitPosted());
    }
}

std::string caseName(const ::testing::TestParamInfo<GateCase>& param) {
    const char* names[] = {"Opening", "IntoTitle", "IntoRecords", "IntoStarting"};
    return std::string(names[param.param.wipe]) + "After" + std::to_string(param.param.frames) +
           "Frames";
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, WipeGate, ::testing::ValuesIn(gateCases), caseName);

} // namespace
