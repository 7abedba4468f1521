// Records that could not be stored: the player is told once, at the confirmed close,
// in an information box naming the file and the reason; a save that worked, or
// records that the file already holds, bring no box.
#include <support/fixture.h>
#include <support/temp_dir.h>

#include <records/records.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string noticeText = "記録を保存できませんでした\n";
const std::string noticeCaption = "せっかくの記録なのに…";
const std::string closeCaption = "鯖にも事情ってもんが…";

class UnsavedNotice : public ::testing::Test {
  protected:
    void SetUp() override {
        root = makeTempDir("kelmora-notice-");
        ASSERT_FALSE(root.empty());
        folder = root + "/data";
        fs::create_directory(folder);
        SimConfig config;
        config.recordsDir = folder;
        resetWorld(config);
        std::ofstream(folder + "/myscore.ini") << "[myHiscore]\n0=1\n1=1\n";
        bootToTitle();
        ASSERT_EQ(game.hiScore, 1);
    }
    void TearDown() override { fs::remove_all(root); }

    // A file where the records folder should be: every write fails (root ignores
    // permissions, not this).
    void blockFolder() {
        fs::remove_all(folder);
        std::ofstream(folder) << "not a folder";
    }
    void unblockFolder() {
        fs::remove(folder);
        fs::create_directory(folder);
    }
    void closeWith(int answer) {
        simQueueBoxAnswer(answer);
        simCloseButton();
    }
    static std::ptrdiff_t notices() {
        return std::count_if(simBoxes().begin(), simBoxes().end(),
                             [](const SimBox& box) { return box.caption == noticeCaption; });
    }
    // A game of five correct keys to its time over: 10 points and a combo of 5 beat
    // the file's 1 and 1.
    void playToTimeOverBeating() {
        enterCountdown();
        simAdvance(4000);
        ASSERT_EQ(game.screen, ScreenPlaying);
        for (int i = 0; i < 5; ++i)
            typeNextCorrect();
        simAdvance(121000);
        ASSERT_EQ(game.screen, ScreenTimeOver);
        ASSERT_EQ(game.hiScore, 10);
        ASSERT_EQ(game.bestCombo, 5);
    }

    std::string root, folder;
};

struct NoticeCase {
    bool blocked;  // every write fails
    bool raised;   // memory holds other records than the file
    bool expected; // the notice comes
};

TEST_F(UnsavedNotice, ComesOnlyWhenTheSaveFailedAndMemoryDiffersFromTheFile) {
    const NoticeCase cases[] = {
        {true, true, true},
        {true, false, false},
        {false, true, false},
        {false, false, false},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(std::string(c.blocked ? "blocked" : "writable") +
                     (c.raised ? ", raised" : ", as loaded"));
        TearDown();
        SetUp();
        if (c.blocked) blockFolder();
        if (c.raised) game.hiScore = 250;
        size_t before = simCalls().size();
        closeWith(AnswerYes);
        ASSERT_EQ(simWindow(), nullptr);
        EXPECT_EQ(notices(), c.expected ? 1 : 0);
        EXPECT_EQ(simErrors().size(), c.blocked ? 1u : 0u); // the standard-error line stays
        std::vector<std::string> calls(simCalls().begin() + long(before), simCalls().end());
        auto box = std::find(calls.begin(), calls.end(), "messageBox " + noticeCaption);
        if (!c.expected) continue;
        // After the save, before anything of the window is released.
        auto write = std::find(calls.begin(), calls.end(), "writeProfile myHiscore 0=250");
        auto release = std::find(calls.begin(), calls.end(), "deleteFont 20");
        auto destroy = std::find(calls.begin(), calls.end(), "destroyWindow");
        EXPECT_TRUE(write < box && box < release && release < destroy);
        const SimBox& notice = simBoxes().back();
        EXPECT_EQ(notice.style, uint32_t(BoxOk | BoxIconInformation));
        EXPECT_TRUE(notice.owned);
        EXPECT_EQ(notice.text, noticeText + simErrors()[0]);
        EXPECT_NE(notice.text.find(folder + "/myscore.ini"), std::string::npos);
        EXPECT_NE(notice.text.find(std::strerror(ENOTDIR)), std::string::npos) << notice.text;
    }
}

// Saved at the time over and at the close, failing both times: one box, at the close.
TEST_F(UnsavedNotice, ARecordLostAtTimeOverIsToldOnceAtTheClose) {
    blockFolder();
    playToTimeOverBeating();
    ASSERT_EQ(simErrors().size(), 1u); // the time over tried
    EXPECT_EQ(notices(), 0);
    closeWith(AnswerNo);
    EXPECT_EQ(notices(), 0);
    closeWith(AnswerYes);
    EXPECT_EQ(simErrors().size(), 2u);
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(simBoxes().back().caption, noticeCaption);
    EXPECT_EQ(simWindow(), nullptr);
}

// The time over's save failed, the close's worked: the file has the records.
TEST_F(UnsavedNotice, ALaterSaveThatWorksShowsNothing) {
    blockFolder();
    playToTimeOverBeating();
    ASSERT_EQ(simErrors().size(), 1u);
    unblockFolder();
    closeWith(AnswerYes);
    EXPECT_EQ(notices(), 0);
    EXPECT_EQ(simBoxes().size(), 1u); // the confirmation only
    std::ifstream in(folder + "/myscore.ini");
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, "[myHiscore]\n0=" + std::to_string(game.hiScore) + "\n1=5\n");
    EXPECT_EQ(game.storedHiScore, 10);
}

// A reset that could not store its zeros: the file still holds 1 and 1.
TEST_F(UnsavedNotice, AResetThatCouldNotBeStoredIsToldAtTheClose) {
    simRightClick();
    finishWipe();
    ASSERT_EQ(game.screen, ScreenRecords);
    blockFolder();
    for (int i = 0; i < 4; ++i)
        simQueueBoxAnswer(AnswerYes);
    simCommand(IDM_RESET);
    ASSERT_EQ(game.hiScore, 0);
    EXPECT_EQ(notices(), 0);
    closeWith(AnswerYes);
    EXPECT_EQ(notices(), 1);
}

} // namespace
