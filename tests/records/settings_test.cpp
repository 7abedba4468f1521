// The romaji spellings setting: off by default, switched from the menu where the
// menu allows it, written at once to its own section of the records file (the
// records' lines untouched), read back at the next start, a failed write told.
#include <support/file_bytes.h>
#include <support/fixture.h>
#include <support/temp_dir.h>

#include <app/menu.h>
#include <records/records.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string recordsLines = "[myHiscore]\r\n0=120\r\n1=7\r\n; kept as it is\r\n";

class SettingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = makeTempDir("kelmora-setting-");
        ASSERT_FALSE(root.empty());
        file = root + "/myscore.ini";
        writeBytes(file, recordsLines);
        start();
    }
    void TearDown() override { fs::remove_all(root); }
    void start() {
        SimConfig config;
        config.recordsDir = root;
        resetWorld(config);
        bootToTitle();
    }
    void toggle() {
        simCommand(IDM_SPELLING);
        simPump();
    }
    std::string root, file;
};

TEST_F(SettingTest, OffByDefaultAndAFileWithoutTheSectionMeansOff) {
    EXPECT_EQ(game.anySpelling, 0);
    EXPECT_FALSE(simMenuChecked(IDM_SPELLING));
    EXPECT_EQ(game.hiScore, 120);
    EXPECT_EQ(readBytes(file), recordsLines); // reading the setting writes nothing
}

TEST_F(SettingTest, SwitchedOnItIsCheckedStoredApartAndBackAfterARestart) {
    toggle();
    EXPECT_EQ(game.anySpelling, 1);
    EXPECT_TRUE(simMenuChecked(IDM_SPELLING));
    std::string bytes = readBytes(file);
    EXPECT_EQ(bytes.compare(0, recordsLines.size(), recordsLines), 0) << bytes;
    EXPECT_NE(bytes.find("[mySettings]"), std::string::npos);
    EXPECT_NE(bytes.find("anyRomajiSpelling=1"), std::string::npos);
    start();
    EXPECT_EQ(game.anySpelling, 1);
    EXPECT_TRUE(simMenuChecked(IDM_SPELLING));
    simOpenMenu(); // the enabling rules keep the mark
    EXPECT_TRUE(simMenuChecked(IDM_SPELLING));
    toggle();
    start();
    EXPECT_EQ(game.anySpelling, 0);
    EXPECT_FALSE(simMenuChecked(IDM_SPELLING));
    EXPECT_EQ(readBytes(file).compare(0, recordsLines.size(), recordsLines), 0);
}

TEST_F(SettingTest, GreyedAndIgnoredFromTheStartOfAGameToItsTimeOver) {
    simOpenMenu();
    EXPECT_TRUE(simMenuEnabled(IDM_SPELLING)) << "title";
    simChar(13); // the starting wipe
    ASSERT_EQ(game.screen, ScreenStarting);
    simOpenMenu();
    EXPECT_FALSE(simMenuEnabled(IDM_SPELLING)) << "starting";
    finishWipe();
    ASSERT_EQ(game.screen, ScreenCountdown);
    simOpenMenu();
    EXPECT_FALSE(simMenuEnabled(IDM_SPELLING)) << "countdown";
    toggle();
    EXPECT_EQ(game.anySpelling, 0);
    simAdvance(4000);
    ASSERT_EQ(game.screen, ScreenPlaying);
    simOpenMenu();
    EXPECT_FALSE(simMenuEnabled(IDM_SPELLING)) << "playing";
    toggle();
    EXPECT_EQ(game.anySpelling, 0);
    simAdvance(121000);
    ASSERT_EQ(game.screen, ScreenTimeOver);
    simOpenMenu();
    EXPECT_TRUE(simMenuEnabled(IDM_SPELLING)) << "time over";
    simChar(13);
    finishWipe();
    ASSERT_EQ(game.screen, ScreenRecords);
    simOpenMenu();
    EXPECT_TRUE(simMenuEnabled(IDM_SPELLING)) << "records";
    toggle();
    EXPECT_EQ(game.anySpelling, 1);
    EXPECT_EQ(readBytes(file).compare(0, recordsLines.size(), recordsLines), 0);
}

TEST_F(SettingTest, AFailedWriteIsToldAndTheSettingHoldsForThisRun) {
    fs::remove(file);
    fs::remove_all(root);
    writeBytes(root, "not a folder"); // every write fails
    toggle();
    EXPECT_EQ(game.anySpelling, 1);
    EXPECT_TRUE(simMenuChecked(IDM_SPELLING));
    ASSERT_EQ(simBoxes().size(), 1u);
    const SimBox& box = simBoxes().back();
    EXPECT_EQ(box.caption, "せっかくの設定なのに…");
    EXPECT_EQ(box.style, uint32_t(BoxOk | BoxIconInformation));
    ASSERT_EQ(simErrors().size(), 1u);
    EXPECT_EQ(box.text, "設定を保存できませんでした\n" + simErrors()[0]);
    fs::remove(root);
}

// With the setting on, a whole game typed in Hepburn: not one miss, the same two
// records afterwards.
TEST_F(SettingTest, AGameTypedInHepburnHasNoMiss) {
    toggle();
    enterPlaying();
    int keys = 0;
    while (game.screen == ScreenPlaying && keys < 600) {
        // Hepburn for the unit being typed where it has one, else the prompt's letter.
        const char* next = game.promptText + game.echoLength;
        std::string rest(next, 3);
        char key = next[0];
        if (game.unitKeys == 0 && rest.rfind("SI", 0) == 0) key = 'S'; // S, then H below
        if (game.unitKeys == 1 && game.echoText[game.echoLength - 1] == 'S' && next[0] == 'I')
            key = 'H';
        if (game.unitKeys == 0 && rest.rfind("TI", 0) == 0) key = 'C';
        if (game.unitKeys == 1 && game.echoText[game.echoLength - 1] == 'T' && next[0] == 'U')
            key = 'S';
        if (game.unitKeys == 0 && rest.rfind("HU", 0) == 0) key = 'F';
        simChar(uint8_t(keyFor(key)));
        ++keys;
        EXPECT_EQ(game.lastKeyCorrect, 1) << "key " << keys << " at " << game.promptText;
        simAdvance(150);
    }
    EXPECT_GT(keys, 300); // two minutes of play at a key every 150 ms
    simAdvance(121000);
    ASSERT_EQ(game.screen, ScreenTimeOver);
    EXPECT_EQ(game.gameMaxCombo, keys);
}

} // namespace
