// Files Notepad saved as "Unicode": UTF-16 with a byte-order mark, little- or
// big-endian. Read as Windows' profile functions read them, written back in UTF-16
// in the same byte order, every other unit as it was.
#include "ini_files.h"

using namespace std::string_literals;

namespace {

// The file's bytes: the byte-order mark, then text's units in that order.
std::string utf16(std::u16string_view text, bool big) {
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += big ? high : low;
        bytes += big ? low : high;
    }
    return bytes;
}

class IniUnicode : public IniFiles {};

TEST_F(IniUnicode, ValuesAreReadInEitherByteOrder) {
    const struct {
        const char* what;
        std::u16string file;
        const char* key;
        std::string expected;
    } cases[] = {
        {"Notepad's records", u"[myHiscore]\r\n0=99999\r\n1=321\r\n", "1", "321"},
        {"names in other letter case", u"[MYHISCORE]\r\nA=5\r\n", "a", "5"},
        {"quotes taken off", u"[myHiscore]\r\n0='12'\r\n", "0", "12"},
        {"non-ASCII value as UTF-8", u"[myHiscore]\r\n0=点数\r\n", "0", utf8(u8"点数")},
        {"a character outside the BMP", u"[myHiscore]\r\n0=\U0001F600\r\n", "0",
         utf8(u8"\U0001F600")},
        {"absent key", u"[myHiscore]\r\n1=2\r\n", "0", "Nothing"},
    };
    for (bool big : {false, true}) {
        for (const auto& c : cases) {
            writeBytes(at("f.ini"), utf16(c.file, big));
            EXPECT_EQ(readValue(at("f.ini"), "myHiscore", c.key), c.expected)
                << c.what << (big ? ", big-endian" : "");
        }
    }
    // Bytes of UTF-16 without the mark are no UTF-16 file (nor is half a mark).
    writeBytes(at("f.ini"), utf16(u"[s]\r\nk=1\r\n", false).substr(2));
    EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "Nothing");
    writeBytes(at("f.ini"), "\xFF" + utf16(u"[s]\r\nk=1\r\n", false).substr(2));
    EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "Nothing");
}

TEST_F(IniUnicode, WritesStayUtf16InTheFilesByteOrder) {
    const struct {
        const char* what;
        std::u16string before, after;
    } cases[] = {
        {"value replaced", u"[myHiscore]\r\n0=100\r\n1=7\r\n", u"[myHiscore]\r\n0=5\r\n1=7\r\n"},
        {"key added", u"; 記録\r\n[myHiscore]\r\n1=7\r\n",
         u"; 記録\r\n[myHiscore]\r\n1=7\r\n0=5\r\n"},
        {"section added", u"[他]\r\nx=表\r\n", u"[他]\r\nx=表\r\n[myHiscore]\r\n0=5\r\n"},
        {"a file of only the mark", u"", u""}, // gets the system's line ends
        // A lone surrogate and a pair elsewhere in the file come back as they were.
        {"units that are no text kept", u"[a]\r\nx=\xD800y\U0001F600\r\n[myHiscore]\r\n0=1\r\n",
         u"[a]\r\nx=\xD800y\U0001F600\r\n[myHiscore]\r\n0=5\r\n"},
    };
    for (bool big : {false, true}) {
        for (const auto& c : cases) {
            std::u16string after = c.after;
            if (c.before.empty())
                for (char ch : systemLines("[myHiscore]\n0=5\n"))
                    after += char16_t(ch);
            writeBytes(at("f.ini"), utf16(c.before, big));
            char error[128] = "";
            EXPECT_TRUE(iniWrite(at("f.ini").c_str(), "myHiscore", "0", "5", error, sizeof error))
                << c.what << ": " << error;
            EXPECT_EQ(readBytes(at("f.ini")), utf16(after, big))
                << c.what << (big ? ", big-endian" : "");
            EXPECT_EQ(readValue(at("f.ini"), "myHiscore", "0"), "5") << c.what;
        }
    }
}

// An odd last byte (a file cut short) stays; a value that is not UTF-8 cannot go
// into a UTF-16 file, and the file stays as it was.
TEST_F(IniUnicode, WhatCannotBeTextIsKeptOrRefused) {
    std::string cut = utf16(u"[s]\r\nk=1\r\n", false) + "\x0D";
    writeBytes(at("f.ini"), cut);
    char error[128] = "";
    ASSERT_TRUE(iniWrite(at("f.ini").c_str(), "s", "k", "2", error, sizeof error)) << error;
    EXPECT_EQ(readBytes(at("f.ini")), utf16(u"[s]\r\nk=2\r\n", false) + "\x0D");

    std::string before = utf16(u"[s]\r\nk=1\r\n", true);
    writeBytes(at("f.ini"), before);
    EXPECT_FALSE(iniWrite(at("f.ini").c_str(), "s", "k", "\x82\xa0", error, sizeof error));
    EXPECT_STRNE(error, "");
    EXPECT_EQ(readBytes(at("f.ini")), before);
}

} // namespace
