// Records files the game did not write: saved by Notepad as "Unicode" (UTF-16, either
// byte order), with values in single quotes, or not readable when the game starts.
// Each is read as Windows would read it, and never lost by a save.
#include <support/file_bytes.h>
#include <support/fixture.h>
#include <support/temp_dir.h>

#include <records/records.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file's bytes in UTF-16 after its byte-order mark; text is ASCII.
std::string utf16(const std::string& text, bool big) {
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : text) {
        bytes += big ? '\0' : c;
        bytes += big ? c : '\0';
    }
    return bytes;
}

class ForeignRecords : public ::testing::Test {
  protected:
    void SetUp() override {
        root = makeTempDir("kelmora-foreign-");
        ASSERT_FALSE(root.empty());
        file = root + "/myscore.ini";
    }
    void TearDown() override { fs::remove_all(pathOf(root)); }
    void boot() {
        SimConfig config;
        config.recordsDir = root;
        resetWorld(config);
        bootToTitle();
    }
    void closeWithYes() {
        simQueueBoxAnswer(AnswerYes);
        simCloseButton();
        ASSERT_EQ(simWindow(), nullptr);
    }
    std::string root, file;
};

TEST_F(ForeignRecords, NotepadsFilesAndQuotedValuesAreReadAndKeepTheirForm) {
    const std::string records = "[myHiscore]\r\n0='99999'\r\n1=\"321\"\r\n";
    const std::string saved = "[myHiscore]\r\n0=100000\r\n1=321\r\n"; // both keys written
    const struct {
        const char* what;
        std::string before, after;
    } cases[] = {
        {"ANSI", records, saved},
        {"UTF-16 little-endian", utf16(records, false), utf16(saved, false)},
        {"UTF-16 big-endian", utf16(records, true), utf16(saved, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(file, c.before);
        boot();
        EXPECT_EQ(game.hiScore, 99999);
        EXPECT_EQ(game.bestCombo, 321);
        game.hiScore = 100000; // as a game that beat it
        closeWithYes();
        EXPECT_TRUE(simErrors().empty()) << simErrors()[0];
        EXPECT_EQ(readBytes(file), c.after);
    }
}

// Unreadable at start (a folder stands where the file is, as a share not yet mounted
// leaves one), readable again by the time the records are saved: the file keeps its
// 99999, and the player is told the new records were not saved, as for any failed save.
TEST_F(ForeignRecords, AFileUnreadableAtStartIsNeverWrittenOver) {
    const std::string records = "[myHiscore]\n0=99999\n1=321\n";
    writeBytes(file, records);
    fs::rename(pathOf(file), pathOf(root + "/aside"));
    fs::create_directory(pathOf(file));
    boot();
    EXPECT_EQ(game.hiScore, 0);
    fs::remove(pathOf(file));
    fs::rename(pathOf(root + "/aside"), pathOf(file));

    game.hiScore = 250; // a game's new record, lower than the file's
    game.bestCombo = 12;
    closeWithYes();
    EXPECT_EQ(readBytes(file), records);
    ASSERT_EQ(simErrors().size(), 1u);
    EXPECT_NE(simErrors()[0].find("could not be read before"), std::string::npos) << simErrors()[0];
    ASSERT_EQ(simBoxes().size(), 2u); // the confirmation, then the notice
    EXPECT_EQ(simBoxes()[1].caption, "せっかくの記録なのに…");
    EXPECT_EQ(simBoxes()[1].text, "記録を保存できませんでした\n" + simErrors()[0]);

    // The next start reads the file and saves as ever.
    boot();
    EXPECT_EQ(game.hiScore, 99999);
    game.bestCombo = 400;
    closeWithYes();
    EXPECT_TRUE(simErrors().empty());
    EXPECT_EQ(readBytes(file), "[myHiscore]\n0=99999\n1=400\n");
}

} // namespace
