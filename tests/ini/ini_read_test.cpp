// Reading values the way Windows' profile functions give them.
#include "ini_files.h"

using namespace std::string_literals;

namespace {

// Feeds small INI files, given byte for byte, to the reader and compares the text that comes back.
// A table pairs a file with a section, a key and the expected value; one loop writes the file as
// f.ini in the fixture's folder and reads it through readValue. Two further tests take what the
// table does not hold: files that do not exist, and values or fallbacks too long for the buffer.
// "Nothing" is the fallback, so it marks a key that was not found.
struct ReadCase {
    const char* what;
    // A std::string rather than a char pointer, since some cases hold a NUL; their ""s literals
    // carry the length, so the bytes after the NUL reach the file too.
    std::string file;
    const char* section;
    const char* key;
    std::string expected;
};

// Expecting "Nothing" means the key was not found, while "" means it is there with an empty value.
// Duplicate sections are not merged: in "[s]\na=1\n[s]\nk=2\n" the search for k ends with the
// first s and gives the fallback.
const ReadCase readCases[] = {
    {"plain", "[s]\nk=123\n", "s", "k", "123"},
    {"names in other letter case", "[MyHiScore]\nKEY=5\n", "myhiscore", "key", "5"},
    {"comments are not keys", "; k=1\n[s]\n;k=2\n  ; k=3\nk=4\n", "s", "k", "4"},
    {"a commented-out section is no section", ";[s]\nk=1\n[s]\nk=2\n", "s", "k", "2"},
    {"blank lines", "\n\n[s]\n\n \t\nk=4\n\n", "s", "k", "4"},
    {"CRLF", "[s]\r\nk=5\r\n", "s", "k", "5"},
    {"first of duplicate sections", "[s]\nk=1\n[S]\nk=2\n", "s", "k", "1"},
    {"a key only in a later duplicate section", "[s]\na=1\n[s]\nk=2\n", "s", "k", "Nothing"},
    {"first of duplicate keys", "[s]\nk=1\nK=2\n", "s", "k", "1"},
    {"quotes unwrapped", "[s]\nk=\"a b\"\n", "s", "k", "a b"},
    {"blanks inside quotes kept", "[s]\nk = \" x \" \n", "s", "k", " x "},
    {"one quote alone stays", "[s]\nk=\"\n", "s", "k", "\""},
    {"unmatched quote stays", "[s]\nk=\"abc\n", "s", "k", "\"abc"},
    {"single quotes unwrapped", "[s]\nk='99999'\n", "s", "k", "99999"},
    {"blanks inside single quotes kept", "[s]\nk = ' x ' \n", "s", "k", " x "},
    {"unlike quotes stay", "[s]\nk='abc\"\n", "s", "k", "'abc\""},
    {"one single quote alone stays", "[s]\nk='\n", "s", "k", "'"},
    {"only the outer pair goes", "[s]\nk=\"\"x\"\"\n", "s", "k", "\"x\""},
    {"blanks around names and values", "  [ s ]  \n \t k \t = \t v  w \t\n", "s", "k", "v  w"},
    {"text after the section's bracket", "[s] ; scores\nk=6\n", "s", "k", "6"},
    {"other sections before and after", "[a]\nk=1\n[s]\nk=2\n[b]\nk=3\n", "s", "k", "2"},
    {"no final newline", "[s]\nk=7", "s", "k", "7"},
    {"no final newline after CRLF", "[s]\r\nk=7\r", "s", "k", "7"},
    {"empty value is a value", "[s]\nk=\n", "s", "k", ""},
    {"semicolon inside a value", "[s]\nk=1 ; two\n", "s", "k", "1 ; two"},
    {"equals sign inside a value", "[s]\nk=a=b\n", "s", "k", "a=b"},
    {"a line without '=' is no key", "[s]\nk\nk=2\n", "s", "k", "2"},
    {"an unclosed bracket starts no section", "[s]\nk=1\n[t\nk=2\n", "s", "k", "1"},
    {"keys before the first section belong to none", "k=1\n[s]\n", "s", "k", "Nothing"},
    {"absent key", "[s]\na=1\n", "s", "k", "Nothing"},
    {"absent section", "[t]\nk=1\n", "s", "k", "Nothing"},
    {"a key of another section", "[s]\na=1\n[t]\nk=1\n", "s", "k", "Nothing"},
    {"high bytes passed through", "[s]\nk=\x82\xa0\xff\x80\n", "s", "k", "\x82\xa0\xff\x80"},
    {"a lone CR ends a value's line", "[s]\nk=a\rb\n", "s", "k", "a"},
    {"lone CR line ends", "[s]\rk=1\r", "s", "k", "1"},
    {"lone CR line ends, the key after others", "[t]\rk=1\r[s]\ra=2\rk=3\r", "s", "k", "3"},
    {"mixed line ends", "[s]\r\na=1\rk=2\n", "s", "k", "2"},
    {"CR CR LF is two line ends", "[s]\r\r\nk=4\r\r\n", "s", "k", "4"},
    {"a byte-order mark before the first section", "\xEF\xBB\xBF[s]\nk=1\n", "s", "k", "1"},
    {"a byte-order mark, then blanks", "\xEF\xBB\xBF \t[s]\r\nk=1\r\n", "s", "k", "1"},
    {"a byte-order mark later is no section", "[t]\n\xEF\xBB\xBF[s]\nk=1\n", "s", "k", "Nothing"},
    {"half a byte-order mark is no section", "\xEF\xBB[s]\nk=1\n", "s", "k", "Nothing"},
    {"NUL ends the returned text", "[s]\nk=1\0junk\n"s, "s", "k", "1"},
    {"NUL in a name does not match", "[s\0]\nk=1\n"s, "s", "k", "Nothing"},
    // A lead byte's partner is never folded: ア (83 41) is not ャ (83 61).
    {"CP932 name, same bytes", "[\x83\x41]\nk=1\n", "\x83\x41", "k", "1"},
    {"CP932 trail byte not folded", "[\x83\x41]\nk=1\n", "\x83\x61", "k", "Nothing"},
};

class IniRead : public IniFiles {};

TEST_F(IniRead, ValuesFromATableOfFiles) {
    for (const ReadCase& c : readCases) {
        // Each round overwrites the same f.ini, so no case sees the keys of the one before.
        writeBytes(at("f.ini"), c.file);
        EXPECT_EQ(readValue(at("f.ini"), c.section, c.key), c.expected) << c.what;
    }
}

TEST_F(IniRead, AbsentFileGivesTheFallback) {
    EXPECT_EQ(readValue(at("none.ini"), "s", "k"), "Nothing");
    // Here the folders are missing as well as the file, and the read must still give the fallback.
    EXPECT_EQ(readValue(at("no/such/folder/f.ini"), "s", "k"), "Nothing");
}

TEST_F(IniRead, ValueAndFallbackCutToTheBuffer) {
    std::string longValue(300, 'v');
    // The odd first character shows that the cut keeps the start of the value, not its end.
    longValue[0] = '1';
    writeBytes(at("f.ini"), "[s]\nk=\"" + longValue + "\"\n");
    // The file holds 302 bytes after '=', quotes included. The pair comes off before the cut, so
    // the 255 characters start with the 1 and not with a quote.
    EXPECT_EQ(readValue(at("f.ini"), "s", "k"), longValue.substr(0, 255));

    char small[4];
    // Four bytes hold three characters and the closing NUL: "1vv" from the value here, "Not" from
    // the fallback below.
    iniRead(at("f.ini").c_str(), "s", "k", "Nothing", small, sizeof small);
    EXPECT_EQ(std::string(small), "1vv");
    iniRead(at("f.ini").c_str(), "s", "absent", "Nothing", small, sizeof small);
    EXPECT_EQ(std::string(small), "Not");
    // With room for one byte, that byte is the NUL and the text comes back empty.
    iniRead(at("f.ini").c_str(), "s", "k", "Nothing", small, 1);
    EXPECT_EQ(small[0], '\0');
}

} // namespace
