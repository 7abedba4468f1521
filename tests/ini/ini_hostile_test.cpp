// Files that are not what the game wrote, places that cannot be written, and
// writes cut short: the fallback or a failed write, the old file kept, no crash.
#include "ini_files.h"

#include <platform/ini/ini_text.h>

#include <cstring>
#include <random>

#include <sys/stat.h>

namespace {

class IniHostile : public IniFiles {};

bool writeFails(const std::string& path, const char* value, std::string* reason) {
    char error[128] = "";
    bool ok = iniWrite(path.c_str(), "s", "k", value, error, sizeof error);
    *reason = error;
    return !ok;
}

// Random files over bytes that mean something to the parser, and others.
TEST_F(IniHostile, RandomBytesReadAndWriteConsistently) {
    const char alphabet[] = "[]=; \t\r\n\"sSkK1\0\x80\x83\x41\xff";
    std::mt19937 random(20030410);
    for (int round = 0; round < 400; ++round) {
        std::string before(random() % 200, ' ');
        for (char& c : before)
            c = alphabet[random() % (sizeof alphabet - 1)];
        writeBytes(at("f.ini"), before);
        std::string otherKey = readValue(at("f.ini"), "s", "1");
        std::string otherSection = readValue(at("f.ini"), "t", "k");
        char error[128];
        ASSERT_TRUE(iniWrite(at("f.ini").c_str(), "s", "k", "-42", error, sizeof error)) << error;
        std::string after = readBytes(at("f.ini"));

        EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "-42") << testing::PrintToString(before);
        EXPECT_EQ(readValue(at("f.ini"), "s", "1"), otherKey) << testing::PrintToString(before);
        EXPECT_EQ(readValue(at("f.ini"), "t", "k"), otherSection) << testing::PrintToString(before);
        // One splice: what was removed lies within one line.
        size_t prefix = 0;
        while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
            ++prefix;
        size_t suffix = 0;
        while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
               before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
            ++suffix;
        std::string removed = before.substr(prefix, before.size() - prefix - suffix);
        EXPECT_EQ(removed.find('\n'), std::string::npos) << testing::PrintToString(before);
        // Writing the same value again changes nothing.
        ASSERT_TRUE(iniWrite(at("f.ini").c_str(), "s", "k", "-42", error, sizeof error)) << error;
        EXPECT_EQ(readBytes(at("f.ini")), after) << testing::PrintToString(before);
    }
}

TEST_F(IniHostile, FiftyMegabyteFile) {
    std::string before(50 << 20, 'x');
    before += "\n[s]\nk=1\n";
    writeBytes(at("f.ini"), before);
    EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "1");
    char error[128];
    ASSERT_TRUE(iniWrite(at("f.ini").c_str(), "s", "k", "2", error, sizeof error)) << error;
    before[before.size() - 2] = '2';
    EXPECT_TRUE(readBytes(at("f.ini")) == before);
}

TEST_F(IniHostile, DirectoryWhereTheFileShouldBe) {
    std::filesystem::create_directory(at("f.ini"));
    EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "Nothing");
    std::string reason;
    EXPECT_TRUE(writeFails(at("f.ini"), "1", &reason));
    EXPECT_EQ(reason, std::strerror(EISDIR));
    EXPECT_TRUE(std::filesystem::is_directory(at("f.ini")));
}

TEST_F(IniHostile, FileWhereTheFolderShouldBe) {
    writeBytes(at("folder"), "[s]\nk=1\n");
    EXPECT_EQ(readValue(at("folder/f.ini"), "s", "k"), "Nothing");
    std::string reason;
    EXPECT_TRUE(writeFails(at("folder/f.ini"), "1", &reason));
    EXPECT_NE(reason, "");
    EXPECT_EQ(readBytes(at("folder")), "[s]\nk=1\n");
}

TEST_F(IniHostile, NotARegularFile) {
    ASSERT_EQ(mkfifo(at("f.ini").c_str(), 0600), 0); // reading it would block
    EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "Nothing");
    std::string reason;
    EXPECT_TRUE(writeFails(at("f.ini"), "1", &reason));
}

// Root may write any file, so a read-only file is told by its permission bits.
TEST_F(IniHostile, ReadOnlyFileIsNotReplaced) {
    writeBytes(at("f.ini"), "[s]\nk=1\n");
    std::filesystem::permissions(at("f.ini"), std::filesystem::perms(0444));
    EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "1");
    std::string reason;
    EXPECT_TRUE(writeFails(at("f.ini"), "2", &reason));
    EXPECT_EQ(reason, std::strerror(EACCES));
    EXPECT_EQ(readBytes(at("f.ini")), "[s]\nk=1\n");
}

// Permissions bind root only after it gives up its privileges, so these run in a
// child process as "nobody".
TEST_F(IniHostile, UnreadableFileIsNeitherReadNorReplaced) {
    writeBytes(at("f.ini"), "[s]\nk=1\n");
    std::filesystem::permissions(at("f.ini"), std::filesystem::perms::none);
    int code = runUnprivileged([&] {
        if (readValue(at("f.ini"), "s", "k") != "Nothing") return 1;
        std::string reason;
        if (!writeFails(at("f.ini"), "2", &reason)) return 2;
        return reason == std::strerror(EACCES) ? 0 : 3;
    });
    if (code == 99) GTEST_SKIP() << "cannot drop root's privileges here";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(at("f.ini")), "[s]\nk=1\n");
}

TEST_F(IniHostile, FolderThatCannotBeWritten) {
    std::filesystem::create_directory(at("locked"));
    writeBytes(at("locked/f.ini"), "[s]\nk=1\n");
    std::filesystem::permissions(at("locked/f.ini"), std::filesystem::perms(0666));
    std::filesystem::permissions(at("locked"), std::filesystem::perms(0555));
    int code = runUnprivileged([&] {
        std::string reason;
        if (!writeFails(at("locked/f.ini"), "2", &reason)) return 1;
        if (reason != std::strerror(EACCES)) return 2;
        // Nor can a folder be made inside it.
        return writeFails(at("locked/sub/f.ini"), "2", &reason) ? 0 : 3;
    });
    if (code == 99) GTEST_SKIP() << "cannot drop root's privileges here";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(at("locked/f.ini")), "[s]\nk=1\n");
    EXPECT_FALSE(std::filesystem::exists(at("locked/f.ini.tmp")));
}

// A process killed after writing the new file beside the old one but before the
// rename leaves the old file whole; the next write finishes the job.
TEST_F(IniHostile, WriteKilledBeforeTheRename) {
    writeBytes(at("f.ini"), "; mine\n[s]\nk=1\n");
    pid_t child = fork();
    if (child == 0) {
        iniBeforeRename = [](const char*) { _exit(0); };
        char error[128];
        iniWrite(at("f.ini").c_str(), "s", "k", "2", error, sizeof error);
        _exit(1); // the rename was reached without the hook
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readBytes(at("f.ini")), "; mine\n[s]\nk=1\n");
    EXPECT_EQ(readBytes(at("f.ini.tmp")), "; mine\n[s]\nk=2\n");
    EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "1");

    char error[128];
    ASSERT_TRUE(iniWrite(at("f.ini").c_str(), "s", "k", "3", error, sizeof error)) << error;
    EXPECT_EQ(readBytes(at("f.ini")), "; mine\n[s]\nk=3\n");
    EXPECT_FALSE(std::filesystem::exists(at("f.ini.tmp")));
}

TEST_F(IniHostile, TemporaryNameTakenByAFolder) {
    writeBytes(at("f.ini"), "[s]\nk=1\n");
    std::filesystem::create_directories(at("f.ini.tmp/inside"));
    std::string reason;
    EXPECT_TRUE(writeFails(at("f.ini"), "2", &reason));
    EXPECT_NE(reason, "");
    EXPECT_EQ(readBytes(at("f.ini")), "[s]\nk=1\n");
}

} // namespace
