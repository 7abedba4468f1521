// Writing values: one edit to the file, every other byte as it was.
#include "ini_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace std::string_literals;

namespace {

// Writes one key at a time with iniWrite and compares the whole file afterwards, byte for byte. A
// table of before-and-after files covers where a value or a new line goes and which line end it
// takes; its loop also reads the value back and lists the folder. The other tests cover what
// surrounds the edit: made folders, line ends of new files, path encoding, permissions, symbolic
// links and refused input. Where a write must fail, they check the error text as well as the
// result. Paths come from at(), inside the fixture's folder, except for a link named by the
// environment on Windows.
struct WriteCase {
    const char* what;
    std::string before; // the file before the write
    const char* section;
    const char* key;
    const char* value;
    std::string after; // the whole file after it
};

// Must stand above writeCases, which copies it: globals of one file are built in the order of
// their definitions, so further down it would not exist yet when the table is made.
const std::string longValue(300, '9');

// systemLines wraps the result where the file had no line end to copy; elsewhere a new line takes
// an ending found in the file. Replacing touches the value and the blanks after it: "  K = old  "
// becomes "  K = 5", keeping the indent, the capital K and the blank after '='. A value with a
// blank at either end, or with its own pair of quotes, gains an outer pair, because the reader
// takes one pair off.
const WriteCase writeCases[] = {
    {"empty file", "", "s", "k", "5", systemLines("[s]\nk=5\n")},
    {"value replaced in place", "; top\n[s]\n  K = old  \nother=1\n", "s", "k", "5",
     "; top\n[s]\n  K = 5\nother=1\n"},
    {"empty value replaced", "[s]\nk=\n", "s", "k", "5", "[s]\nk=5\n"},
    {"quoted value replaced", "[s]\nk = \"old\" \n", "s", "k", "5", "[s]\nk = 5\n"},
    {"300-byte value replaced", "[s]\nk=" + longValue + "\nz=1\n", "s", "k", "5",
     "[s]\nk=5\nz=1\n"},
    {"names in other letter case", "[S]\nK=1\n", "s", "k", "5", "[S]\nK=5\n"},
    {"first of duplicate keys", "[s]\nk=1\nk=2\n", "s", "k", "5", "[s]\nk=5\nk=2\n"},
    {"key added to the first of duplicate sections", "[s]\na=1\n[s]\nk=2\n", "s", "k", "5",
     "[s]\na=1\nk=5\n[s]\nk=2\n"},
    {"key added after the section's last line, before blanks and comments",
     "[s]\na=1\n\n; about b\n[b]\nk=9\n", "s", "k", "5", "[s]\na=1\nk=5\n\n; about b\n[b]\nk=9\n"},
    {"key added under a bare header", "[s]\n[b]\n", "s", "k", "5", "[s]\nk=5\n[b]\n"},
    {"section added after the others", "[a]\nx=1\n\n", "s", "k", "5", "[a]\nx=1\n\n[s]\nk=5\n"},
    {"a key before any section is not the key", "k=1\n[s]\n", "s", "k", "5", "k=1\n[s]\nk=5\n"},
    {"CRLF replaced", "[s]\r\nk=1\r\n", "s", "k", "5", "[s]\r\nk=5\r\n"},
    {"CRLF key added", "[s]\r\na=1\r\n", "s", "k", "5", "[s]\r\na=1\r\nk=5\r\n"},
    {"CRLF section added", "[a]\r\nx=1\r\n", "s", "k", "5", "[a]\r\nx=1\r\n[s]\r\nk=5\r\n"},
    {"no final newline, replaced", "[s]\nk=1", "s", "k", "5", "[s]\nk=5"},
    {"no final newline, key added", "[s]\na=1", "s", "k", "5", "[s]\na=1\nk=5"},
    {"no final newline, section added", "[a]\nx=1", "s", "k", "5", "[a]\nx=1\n[s]\nk=5"},
    {"no final newline after CRLF", "[a]\r\nx=1", "s", "k", "5", "[a]\r\nx=1\r\n[s]\r\nk=5"},
    {"a final lone CR becomes a CRLF", "[s]\r\na=1\r", "s", "k", "5", "[s]\r\na=1\r\nk=5"},
    {"lone CR replaced", "[s]\rk=1\r", "s", "k", "5", "[s]\rk=5\r"},
    {"lone CR key added", "[s]\ra=1\r[t]\r", "s", "k", "5", "[s]\ra=1\rk=5\r[t]\r"},
    {"lone CR section added", "[a]\rx=1\r", "s", "k", "5", "[a]\rx=1\r[s]\rk=5\r"},
    {"lone CR, no final line end", "[a]\rx=1", "s", "k", "5", "[a]\rx=1\r[s]\rk=5"},
    {"a line's own ending is kept", "[s]\r\na=1\r[t]\n", "s", "k", "5", "[s]\r\na=1\rk=5\r[t]\n"},
    {"byte-order mark kept, value replaced", "\xEF\xBB\xBF[s]\nk=1\n", "s", "k", "5",
     "\xEF\xBB\xBF[s]\nk=5\n"},
    {"byte-order mark kept, key added to its section", "\xEF\xBB\xBF[s]\r\na=1\r\n", "s", "k", "5",
     "\xEF\xBB\xBF[s]\r\na=1\r\nk=5\r\n"},
    {"a file of only a byte-order mark", "\xEF\xBB\xBF", "s", "k", "5",
     "\xEF\xBB\xBF" + systemLines("[s]\nk=5\n")},
    {"other bytes kept, binary included", "\xff\0junk\n[s]\nk=1\n\x80\x81\n"s, "s", "k", "-5",
     "\xff\0junk\n[s]\nk=-5\n\x80\x81\n"s},
    {"a leading blank is quoted", "", "s", "k", " a", systemLines("[s]\nk=\" a\"\n")},
    {"a trailing blank is quoted", "", "s", "k", "a ", systemLines("[s]\nk=\"a \"\n")},
    {"a trailing tab is quoted", "", "s", "k", "a\t", systemLines("[s]\nk=\"a\t\"\n")},
    {"blanks on both sides are quoted", "", "s", "k", " a ", systemLines("[s]\nk=\" a \"\n")},
    {"a quoted value keeps its quotes", "", "s", "k", "\"q\"", systemLines("[s]\nk=\"\"q\"\"\n")},
    {"a single-quoted value keeps its quotes", "", "s", "k", "'q'",
     systemLines("[s]\nk=\"'q'\"\n")},
    {"high bytes written as they are", "", "\x83\x41", "k", "\x82\xa0",
     systemLines("[\x83\x41]\nk=\x82\xa0\n")},
};

class IniWrite : public IniFiles {};

TEST_F(IniWrite, OneEditToATableOfFiles) {
    for (const WriteCase& c : writeCases) {
        writeBytes(at("f.ini"), c.before);
        // The starting text shows up in the failure message if iniWrite fails without giving a
        // reason.
        char error[128] = "unset";
        EXPECT_TRUE(iniWrite(at("f.ini").c_str(), c.section, c.key, c.value, error, sizeof error))
            << c.what << ": " << error;
        EXPECT_EQ(readBytes(at("f.ini")), c.after) << c.what;
        // The stored form may differ from the value: " a" is in the file as "\" a\"" and must come
        // back without the added quotes.
        EXPECT_EQ(readValue(at("f.ini"), c.section, c.key), c.value) << c.what;
        // The folder must hold f.ini and nothing else, so a temporary file left behind by the
        // write fails the case.
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"f.ini"}) << c.what;
    }
}

TEST_F(IniWrite, CreatesTheFileAndItsFolders) {
    // Neither a nor a/b is made here, so the first write has to make both folders before the file.
    std::string path = at("a/b/myscore.ini");
    char error[128];
    ASSERT_TRUE(iniWrite(path.c_str(), "myHiscore", "0", "123", error, sizeof error)) << error;
    ASSERT_TRUE(iniWrite(path.c_str(), "myHiscore", "1", "45", error, sizeof error)) << error;
    // Key 0 is there by now, so this changes its line in place: 0=124 stays ahead of 1=45 and no
    // second 0 line appears.
    ASSERT_TRUE(iniWrite(path.c_str(), "myHiscore", "0", "124", error, sizeof error)) << error;
    EXPECT_EQ(readBytes(path), systemLines("[myHiscore]\n0=124\n1=45\n"));
}

// A file the code makes has the system's line ends (Windows' INI writer and Notepad
// expect CR LF there); one that has line ends keeps them, LF on Windows too.
TEST_F(IniWrite, ANewFileHasTheSystemsLineEnds) {
#ifdef _WIN32
    const std::string end = "\r\n";
#else
    const std::string end = "\n";
#endif
    // Two writes go to each file, first k, then j. The file "[s]" has no line end to copy, so the
    // system's goes between its lines, while the last line still ends without one.
    const struct {
        const char* name;
        const char* before; // null: no file
        std::string after;
    } cases[] = {
        {"new.ini", nullptr, "[s]" + end + "k=1" + end + "j=2" + end},
        {"empty.ini", "", "[s]" + end + "k=1" + end + "j=2" + end},
        {"one unended line.ini", "[s]", "[s]" + end + "k=1" + end + "j=2"},
        {"LF.ini", "[s]\nk=1\n", "[s]\nk=1\nj=2\n"},
        {"CRLF.ini", "[s]\r\nk=1\r\n", "[s]\r\nk=1\r\nj=2\r\n"},
    };
    for (const auto& c : cases) {
        // This tests the pointer, not the text: "" makes an empty file, null makes none, and both
        // must end up with the same bytes.
        if (c.before) writeBytes(at(c.name), c.before);
        char error[128];
        ASSERT_TRUE(iniWrite(at(c.name).c_str(), "s", "k", "1", error, sizeof error)) << error;
        ASSERT_TRUE(iniWrite(at(c.name).c_str(), "s", "j", "2", error, sizeof error)) << error;
        EXPECT_EQ(readBytes(at(c.name)), c.after) << c.name;
    }
}

// Folders with names outside ASCII (a Japanese user name, say): UTF-8 paths on
// every system, wide ones on Windows.
TEST_F(IniWrite, NonAsciiFolders) {
    // The names put non-ASCII letters and blanks in folders, in the file's own name and in both.
    // u8 literals are char8_t text, so utf8() turns them into the std::string that at() takes.
    for (const char8_t* name : {u8"ユーザー/記録/myscore.ini", u8"Zoë ü/ñ.ini", u8"点 数.ini"}) {
        std::string path = at(utf8(name));
        char error[128];
        ASSERT_TRUE(iniWrite(path.c_str(), "s", "k", "1", error, sizeof error)) << error;
        ASSERT_TRUE(iniWrite(path.c_str(), "s", "j", "2", error, sizeof error)) << error;
        // On Windows std::filesystem takes a plain narrow string to be in the system's code page,
        // not UTF-8, so the check goes through pathOf.
        EXPECT_TRUE(std::filesystem::is_regular_file(pathOf(path)));
        EXPECT_EQ(readBytes(path), systemLines("[s]\nk=1\nj=2\n"));
        EXPECT_EQ(readValue(path, "s", "k"), "1");
    }
    // The folder is listed under its real name, which shows that the file did not land in one with
    // a garbled name.
    EXPECT_EQ(namesIn(at(utf8(u8"ユーザー/記録"))), std::vector<std::string>{"myscore.ini"});
}

#ifdef _WIN32
// Text that is not UTF-8 names no file (POSIX paths are bytes, any bytes).
TEST_F(IniWrite, PathThatIsNotUtf8) {
    // 0x82 is a continuation byte in UTF-8 and cannot start a character, so this name has no wide
    // form to open.
    std::string path = at("\x82\xa0.ini");
    char error[128] = "";
    EXPECT_FALSE(iniWrite(path.c_str(), "s", "k", "1", error, sizeof error));
    EXPECT_STRNE(error, "");
    EXPECT_EQ(readValue(path, "s", "k"), "Nothing");
    // The refused write must leave nothing behind, not even an empty file.
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{});
}
#endif

TEST_F(IniWrite, KeepsTheFilesPermissions) {
#ifdef _WIN32
    // GTEST_SKIP returns from the test, so the lines below still compile on Windows but do not run
    // there.
    GTEST_SKIP() << "file modes are POSIX's";
#endif
    writeBytes(at("f.ini"), "[s]\nk=1\n");
    // 0640 differs from the 0644 a new file gets under the common mask 022, so a rewrite that
    // swapped in a fresh file without copying the mode would show.
    std::filesystem::permissions(at("f.ini"), std::filesystem::perms(0640));
    char error[128];
    ASSERT_TRUE(iniWrite(at("f.ini").c_str(), "s", "k", "2", error, sizeof error)) << error;
    EXPECT_EQ(std::filesystem::status(at("f.ini")).permissions(), std::filesystem::perms(0640));
}

// A new file under a mask that takes everything (emscripten reports 0777) is still
// its owner's to rewrite: the second key's write must not find it read-only.
TEST_F(IniWrite, NewFileStaysWritableWhateverTheMask) {
#ifdef _WIN32
    // The rest stands in #else, unlike in the test above, because umask and mode_t come from
    // sys/stat.h, which is included only off Windows.
    GTEST_SKIP() << "file modes are POSIX's";
#else
    // The mask belongs to the whole process. Both results are therefore kept in variables and
    // checked after the old mask is back: a failed ASSERT_TRUE returns at once and would leave
    // 0777 in force for later tests.
    mode_t mask = umask(0777);
    char error[128];
    bool first = iniWrite(at("f.ini").c_str(), "s", "0", "1", error, sizeof error);
    bool second = iniWrite(at("f.ini").c_str(), "s", "1", "2", error, sizeof error);
    umask(mask);
    ASSERT_TRUE(first);
    EXPECT_TRUE(second) << error;
    EXPECT_EQ(readBytes(at("f.ini")), "[s]\n0=1\n1=2\n");
#endif
}

TEST_F(IniWrite, WritesThroughASymbolicLink) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    writeBytes(at("real.ini"), "[s]\nk=1\n");
    std::filesystem::create_symlink(at("real.ini"), at("link.ini"));
    char error[128];
    ASSERT_TRUE(iniWrite(at("link.ini").c_str(), "s", "k", "2", error, sizeof error)) << error;
    // The new value must reach real.ini through the link. Renaming a finished file over link.ini
    // would leave a plain file here and the old value in real.ini.
    EXPECT_TRUE(std::filesystem::is_symlink(at("link.ini")));
    EXPECT_EQ(readBytes(at("real.ini")), "[s]\nk=2\n");
}

// Compared in full with the error iniWrite gives, on Windows and elsewhere, so a change to that
// message has to be made here too.
const char* const danglingWords = "a symbolic link that leads nowhere stands there; left as it is";

// A link to a file not there yet (a records file moved, say) makes that file; a link
// into a folder that is missing (a drive not mounted) is left as it is, and the write
// fails. Either way the link stays a link. Wine shows a Unix link that leads nowhere
// as no file at all: tests/win32/dangling_link.sh makes one, and checks it is still
// there afterwards.
TEST_F(IniWrite, ADanglingSymbolicLinkIsNeverReplaced) {
#ifdef _WIN32
    // The variable holds the path of a link made before the test starts; without it there is
    // nothing to check and the test is skipped.
    const char* made = std::getenv("KELMORA_DANGLING_LINK");
    if (!made) GTEST_SKIP() << "needs a link that leads nowhere (dangling_link.sh)";
    char failure[128] = "";
    EXPECT_EQ(readValue(made, "s", "k"), "Nothing");
    EXPECT_FALSE(iniWrite(made, "s", "k", "2", failure, sizeof failure));
    EXPECT_STREQ(failure, danglingWords);
    // Leaves before the part below, which makes its own links.
    return;
#endif
    std::filesystem::create_directory(at("saves"));
    // A relative target is resolved from the link's own folder, so near.ini leads to
    // saves/real.ini beside it. chain.ini takes two steps to get there: near.ini, then
    // saves/real.ini. The saves folder exists but the file does not, so the write may create it.
    std::filesystem::create_symlink("saves/real.ini", at("near.ini"));
    std::filesystem::create_symlink("near.ini", at("chain.ini"));
    std::filesystem::create_symlink(at("gone/real.ini"), at("far.ini"));
    char error[128] = "";
    ASSERT_TRUE(iniWrite(at("chain.ini").c_str(), "s", "k", "2", error, sizeof error)) << error;
    EXPECT_EQ(readBytes(at("saves/real.ini")), "[s]\nk=2\n");
    EXPECT_EQ(readValue(at("chain.ini"), "s", "k"), "2");

    EXPECT_FALSE(iniWrite(at("far.ini").c_str(), "s", "k", "2", error, sizeof error));
    EXPECT_STREQ(error, danglingWords);
    // iniWrite makes missing folders for a plain path, but not for the target of a link: gone must
    // still be absent.
    EXPECT_FALSE(std::filesystem::exists(at("gone")));
    for (const char* link : {"near.ini", "chain.ini", "far.ini"})
        EXPECT_TRUE(std::filesystem::is_symlink(at(link))) << link;
    // The three links and saves are the whole list, so neither write left a temporary file beside
    // them.
    EXPECT_EQ(namesIn(dir),
              (std::vector<std::string>{"chain.ini", "far.ini", "near.ini", "saves"}));
}

// Names and values that could not be read back as written are refused.
TEST_F(IniWrite, RefusesWhatWouldNotReadBack) {
    // Each row is a section, a key and a value, with one of them at fault. For example, key "a=b"
    // with value "1" would give the line a=b=1, which reads as key a with value b=1; ";k" would
    // turn the line into a comment, and the blank in " s" would be trimmed on reading.
    const char* bad[][3] = {{"a]b", "k", "1"}, {" s", "k", "1"}, {"", "k", "1"},
                            {"s", "a=b", "1"}, {"s", ";k", "1"}, {"s", "[k", "1"},
                            {"s", "k ", "1"},  {"s", "", "1"},   {"s", "k", "1\n2"},
                            {"s", "k", "1\r"}, {"s\n", "k", "1"}};
    const std::string original = "[s]\nk=1\n";
    writeBytes(at("f.ini"), original);
    for (auto& args : bad) {
        // Cleared for each row, so the check below sees this call's message and not the one
        // before.
        char error[128] = "";
        EXPECT_FALSE(iniWrite(at("f.ini").c_str(), args[0], args[1], args[2], error, sizeof error))
            << args[0] << "/" << args[1] << "/" << args[2];
        EXPECT_STRNE(error, "");
    }
    // One comparison after the loop covers all eleven refusals, since the file is written once,
    // before them.
    EXPECT_EQ(readBytes(at("f.ini")), original);
}

} // namespace
