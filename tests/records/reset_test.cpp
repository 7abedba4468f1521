// The guarded reset from the records screen: four questions, a reply to each No,
// and on four Yes answers the zeros stored and shown behind the final box.
#include <support/file_bytes.h>
#include <support/fixture.h>

#include <records/records.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Box {
    const char* text;
    const char* caption;
};

const Box questions[] = {
    {"ハイスコアを初期化するよ？", "初期化もーど"},
    {"本当にいいの？", "消えちゃうよ？"},
    {"後悔しない？", "えぇっ！！？"},
    {"……もう止めないよ", "どうなってもいいって言うんだね"},
};
const Box replies[] = {
    {"そうこなくっちゃね、お兄ちゃん", "うん♪"},
    {"やっぱりそうですよね、先パイ　　　　　　", "よかったぁ☆"},
    {"ビックリしましたよ、ご主人さまぁ～…　　　　", "ふぇ～…"},
    {"おどかさないでよね、パパ！　　　　　　", "まったくもう…"},
};
const Box finalBox = {"キミってそういう人だったんだね", "ホントにやっちゃった…"};

constexpr uint32_t questionStyle = BoxYesNo | BoxIconQuestion;
constexpr uint32_t noticeStyle = BoxOk | BoxIconInformation;
const std::string storedRecords = "[myHiscore]\n0=900\n1=90\n";

// Records 900 and 90 from the file, a last game of 800 points and 80 combo, and
// the records screen up.
void openRecordsScreen() {
    { std::ofstream(simRecordsPath(), std::ios::binary) << storedRecords; }
    bootToTitle();
    game.score = 800;
    game.gameMaxCombo = 80;
    simRightClick();
    finishWipe();
    ASSERT_EQ(game.screen, ScreenRecords);
}

void expectBox(const SimBox& box, const Box& expected, uint32_t style) {
    EXPECT_EQ(box.text, expected.text);
    EXPECT_EQ(box.caption, expected.caption);
    EXPECT_EQ(box.style, style);
    EXPECT_TRUE(box.owned);
}

bool anyWrite() {
    return std::any_of(simCalls().begin(), simCalls().end(),
                       [](const std::string& call) { return call.rfind("writeProfile", 0) == 0; });
}

class RecordsReset : public SimTest {};

// A No, or a box that could not be shown, at any stage: that stage's reply only.
TEST_F(RecordsReset, NoAtAnyStageRepliesAndChangesNothing) {
    for (int answer : {AnswerNo, AnswerNone}) {
        for (int stage = 0; stage < 4; ++stage) {
            resetWorld();
            openRecordsScreen();
            for (int yes = 0; yes < stage; ++yes)
                simQueueBoxAnswer(AnswerYes);
            simQueueBoxAnswer(answer);
            simCommand(IDM_RESET);

            SCOPED_TRACE("stage " + std::to_string(stage + 1) + " answer " +
                         std::to_string(answer));
            const std::vector<SimBox>& boxes = simBoxes();
            ASSERT_EQ(boxes.size(), size_t(stage) + 2);
            for (int i = 0; i <= stage; ++i)
                expectBox(boxes[i], questions[i], questionStyle);
            expectBox(boxes.back(), replies[stage], noticeStyle);
            EXPECT_EQ(game.hiScore, 900);
            EXPECT_EQ(game.bestCombo, 90);
            EXPECT_EQ(game.score, 800);
            EXPECT_EQ(game.gameMaxCombo, 80);
            EXPECT_FALSE(anyWrite());
            EXPECT_EQ(readBytes(simRecordsPath()), storedRecords);
        }
    }
}

TEST_F(RecordsReset, FourYesAnswersStoreAndShowZeros) {
    openRecordsScreen();
    game.newHiScore = 1; // the reset leaves it, so the repaint still congratulates
    for (int i = 0; i < 4; ++i)
        simQueueBoxAnswer(AnswerYes);
    simQueueBoxAnswer(AnswerOk, 500); // the final box stays up half a second
    simClearTexts();
    simCommand(IDM_RESET);

    const std::vector<SimBox>& boxes = simBoxes();
    ASSERT_EQ(boxes.size(), 5u);
    for (int i = 0; i < 4; ++i)
        expectBox(boxes[i], questions[i], questionStyle);
    expectBox(boxes[4], finalBox, noticeStyle);
    EXPECT_EQ(game.hiScore, 0);
    EXPECT_EQ(game.bestCombo, 0);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.gameMaxCombo, 0);
    EXPECT_EQ(readBytes(simRecordsPath()), "[myHiscore]\n0=0\n1=0\n");

    // The whole records screen was painted again, with the zeros, while the final
    // box was up.
    std::vector<std::string> shown;
    for (const SimText& text : simTexts()) {
        if (text.atMs < boxes[4].atMs || text.atMs >= boxes[4].atMs + 500) continue;
        shown.push_back(text.text);
        ASSERT_EQ(text.clip.size(), 1u);
        EXPECT_EQ(text.clip[0].left, 0);
        EXPECT_EQ(text.clip[0].top, 0);
        EXPECT_EQ(text.clip[0].right, 634);
        EXPECT_EQ(text.clip[0].bottom, 434);
    }
    std::vector<std::string> zeros = {"現在の得点…0点", "最大コンボ…0Combo", "ハイスコア…0点",
                                      "ベストコンボ…0Combo", "Congraturation!!"};
    EXPECT_EQ(shown, zeros);
}

// The zeros reach the file before the final box opens, and the repaint is asked
// for (whole window) before it too.
TEST_F(RecordsReset, StoresAndInvalidatesBeforeTheFinalBox) {
    openRecordsScreen();
    for (int i = 0; i < 4; ++i)
        simQueueBoxAnswer(AnswerYes);
    // The final box is not scripted: it closes at once, without a loop of its own,
    // so the repaint is still pending when resetRecords returns.
    resetRecords(simWindow());

    const std::vector<std::string>& calls = simCalls();
    auto finalOpened =
        std::find(calls.begin(), calls.end(), std::string("messageBox ") + finalBox.caption);
    ASSERT_NE(finalOpened, calls.end());
    auto write0 = std::find(calls.begin(), calls.end(), "writeProfile myHiscore 0=0");
    auto write1 = std::find(calls.begin(), calls.end(), "writeProfile myHiscore 1=0");
    EXPECT_TRUE(write0 < write1 && write1 < finalOpened);
    std::vector<Rect> pending = simPendingRegion();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].right - pending[0].left, 634);
    EXPECT_EQ(pending[0].bottom - pending[0].top, 434);
}

// The core's texts are CP932: ～ is 81 60, … is 81 63 and the ideographic space
// 81 40; the replies end in exactly the spaces they have.
TEST_F(RecordsReset, RepliesEndInTheirCp932Bytes) {
    const std::string space = "\x81\x40";
    const std::string tails[] = {
        "\x81\x41\x82\xa8\x8c\x5a\x82\xbf\x82\xe1\x82\xf1",         // 、お兄ちゃん
        "\x83\x43" + space + space + space + space + space + space, // イ and six
        "\x82\x9f\x81\x60\x81\x63" + space + space + space + space, // ぁ～… and four
        "\x81\x49" + space + space + space + space + space + space, // ！ and six
    };
    for (int stage = 0; stage < 4; ++stage) {
        resetWorld();
        openRecordsScreen();
        for (int yes = 0; yes < stage; ++yes)
            simQueueBoxAnswer(AnswerYes);
        simCommand(IDM_RESET);
        ASSERT_FALSE(simBoxes().empty());
        EXPECT_TRUE(simBoxes().back().text.ends_with(tails[stage]))
            << "stage " << stage + 1 << ": " << testing::PrintToString(simBoxes().back().text);
    }
}

} // namespace
