// The records file: what loading makes of stored texts, what saving writes, and a
// write that fails.
#include <support/file_bytes.h>
#include <support/fixture.h>

#include <records/records.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// No load case stores this number, so finding it after a load can only mean that the record was
// left alone. With 0 here, the "0" and "-0" cases could not be told from a refused text.
constexpr int32_t kept = 4321; // what the records hold before loading

struct LoadCase {
    const char* stored;
    int32_t expected;
};

// Decimal text as "%d" writes it, with an optional '+', reads as its number;
// anything else leaves the record as it was.
const LoadCase loadCases[] = {
    {"123", 123},
    {"007", 7},
    {"0", 0},
    {"-0", 0},
    {"-5", -5},
    {"-25", -25},
    {"+7", 7},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"  42  ", 42}, // the INI reader trims the blanks around a value
    {"", kept},
    {"12a", kept},
    {"1.5", kept},
    {"1 2", kept},
    {"-", kept},
    {"+", kept},
    {"--1", kept},
    {"+-1", kept},
    {"0x10", kept},
    {"2147483648", kept},
    {"-2147483649", kept},
    {"4294967296", kept},
    {"99999999999999999999999", kept},
    {"Nothing", kept},
    {"nothing", kept},
    {"NOTHING", kept},
    {"\x82\x4f", kept}, // a CP932 full-width zero
};

class RecordsFile : public SimTest {};

TEST_F(RecordsFile, LoadsDecimalTextAndKeepsTheRestAsAbsent) {
    for (const LoadCase& c : loadCases) {
        // The stored text goes in raw, so blanks and CP932 bytes reach the reader as they stand.
        // Both keys get the same text, which puts the two records under the same rules.
        writeBytes(simRecordsPath(),
                   std::string("[myHiscore]\n0=") + c.stored + "\n1=" + c.stored + "\n");
        // Set again for each case, because a refused text leaves whatever was there: without this,
        // the empty text after "  42  " would find 42 instead of 4321.
        game.hiScore = kept;
        game.bestCombo = kept;
        // The result is 0 for refused texts too, so only the two fields tell what was read.
        EXPECT_EQ(loadRecords(recordsSection), 0);
        EXPECT_EQ(game.hiScore, c.expected) << '"' << c.stored << '"';
        EXPECT_EQ(game.bestCombo, c.expected) << '"' << c.stored << '"';
    }
}

TEST_F(RecordsFile, OneKeyPresentTheOtherAbsent) {
    // The last case packs several tolerances together: a section name in other letter case, blanks
    // around key and value, a quoted value, and a final line with no line end.
    struct {
        const char* file;
        int32_t hiScore, bestCombo;
    } cases[] = {
        {"[myHiscore]\n1=9\n", kept, 9},
        {"[myHiscore]\n0=8\n", 8, kept},
        {"[other]\n0=8\n1=9\n", kept, kept},
        {"[MYHISCORE]\r\n 0 = 8 \r\n1=\"9\"", 8, 9},
    };
    for (auto& c : cases) {
        writeBytes(simRecordsPath(), c.file);
        game.hiScore = kept;
        game.bestCombo = kept;
        loadRecords(recordsSection);
        EXPECT_EQ(game.hiScore, c.hiScore) << c.file;
        EXPECT_EQ(game.bestCombo, c.bestCombo) << c.file;
    }
}

TEST_F(RecordsFile, NoFileKeepsTheRecords) {
    game.hiScore = 11;
    game.bestCombo = 22;
    loadRecords(recordsSection);
    EXPECT_EQ(game.hiScore, 11);
    EXPECT_EQ(game.bestCombo, 22);
    EXPECT_FALSE(std::filesystem::exists(simRecordsPath()));
}

TEST_F(RecordsFile, WhatIsSavedReadsBackExactly) {
    const int32_t values[][2] = {{0, 0},
                                 {123, 45},
                                 {-1, 1},
                                 {-25, -275},
                                 {INT32_MAX, INT32_MIN},
                                 {INT32_MIN, INT32_MAX},
                                 {INT32_MAX - 1, INT32_MIN + 1}};
    for (auto& v : values) {
        // Each round starts without a file, so the save has to create the section and both keys
        // itself, not edit the lines of the round before.
        std::filesystem::remove(simRecordsPath());
        game.hiScore = v[0];
        game.bestCombo = v[1];
        EXPECT_EQ(saveRecords(recordsSection), 0);
        EXPECT_EQ(readBytes(simRecordsPath()),
                  systemLines("[myHiscore]\n0=" + std::to_string(v[0]) +
                              "\n1=" + std::to_string(v[1]) + "\n"));
        // Memory is overwritten first, so the values compared below can only have come from the
        // file.
        game.hiScore = kept;
        game.bestCombo = kept;
        loadRecords(recordsSection);
        EXPECT_EQ(game.hiScore, v[0]);
        EXPECT_EQ(game.bestCombo, v[1]);
    }
    EXPECT_TRUE(simErrors().empty());
}

// Values are replaced in place: key 1 stays ahead of key 0, the blanks around "=" stay, and the
// quotes around 3 go. The section is found despite its lower case, and the 0=5 under [other] is
// not mistaken for the high score.
TEST_F(RecordsFile, SavingLeavesTheRestOfTheFile) {
    writeBytes(simRecordsPath(),
               "; my notes\r\n[myhiscore]\r\n1 = 7\r\n0 = \"3\"\r\n\r\n[other]\r\n0=5\r\n");
    game.hiScore = 300;
    game.bestCombo = 70;
    saveRecords(recordsSection);
    EXPECT_EQ(readBytes(simRecordsPath()),
              "; my notes\r\n[myhiscore]\r\n1 = 70\r\n0 = 300\r\n\r\n[other]\r\n0=5\r\n");
}

// The game goes on with its records in memory; no box, one line on standard error
// naming the file and the reason.
TEST_F(RecordsFile, FailedWriteIsReportedOnceAndChangesNothing) {
    // A folder at the file's own path makes opening it for writing fail with EISDIR, even for
    // root, whom permission bits would not stop.
    std::filesystem::create_directory(simRecordsPath());
    game.hiScore = 500;
    game.bestCombo = 50;
    // A failed write still returns 0; the failure shows in simErrors, not in the result.
    EXPECT_EQ(saveRecords(recordsSection), 0);
    EXPECT_EQ(game.hiScore, 500);
    EXPECT_EQ(game.bestCombo, 50);
    EXPECT_TRUE(simBoxes().empty());
    // One line although two keys were to be written. It must be an ASSERT, since the checks below
    // index the first entry.
    ASSERT_EQ(simErrors().size(), 1u);
    EXPECT_NE(simErrors()[0].find(simRecordsPath()), std::string::npos) << simErrors()[0];
    EXPECT_NE(simErrors()[0].find(std::strerror(EISDIR)), std::string::npos) << simErrors()[0];
    EXPECT_TRUE(std::filesystem::is_directory(simRecordsPath()));
}

} // namespace
