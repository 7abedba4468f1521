// Writing a key into any file. The input is a choice of names (first byte), the
// value (up to the first NUL) and the file (the rest). Properties: a value the
// writer accepts reads back identically, and it refuses only values with line
// breaks; a write changes only the one line it edits (or adds its line, and the
// section's when that is new); other keys read as before; writing the same value
// again changes no byte; nothing is left beside the file. A UTF-16 file stays
// UTF-16, the properties holding of its text, and refuses names and values that are
// not UTF-8.
#include "fuzz_files.h"

#include <ini/splice.h>
#include <platform/ini/ini.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

const char* const sections[] = {"s", "S", "t", "\x83\x41"};
const char* const keys[] = {"k", "K", "1", "0"};

std::string read(const char* section, const char* key) {
    char buffer[256];
    iniRead(fuzzFile().c_str(), section, key, "Nothing", buffer, sizeof buffer);
    return buffer;
}

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// UTF-8 that a UTF-16 file can take: whole sequences, none longer than needed, none
// past U+10FFFF (lone surrogates pass: a file's own come back that way).
bool takesUtf16(const std::string& text) {
    static const unsigned least[] = {0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < text.size();) {
        unsigned c = static_cast<unsigned char>(text[i]);
        int more = c < 0x80 ? 0 : c < 0xC2 ? -1 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : c < 0xF5 ? 3 : -1;
        if (more < 0 || text.size() - i <= size_t(more)) return false;
        unsigned code = more == 0 ? c : c & (0x3Fu >> more);
        for (int k = 1; k <= more; ++k) {
            unsigned b = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((b & 0xC0) != 0x80) return false;
            code = code << 6 | (b & 0x3F);
        }
        if (code < least[more] || code > 0x10FFFF) return false;
        i += size_t(more) + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t nul = input.find('\0');
    std::string value = input.substr(0, nul).substr(0, 200);
    std::string before = nul == std::string::npos ? "" : input.substr(nul + 1);
    const char* section = sections[data[0] & 3];
    const char* key = keys[(data[0] >> 2) & 3];
    const char* otherKey = keys[((data[0] >> 2) + 1) & 3];
    const char* otherSection = sections[(data[0] + 2) & 3];
    writeWhole(fuzzFile(), before);
    std::string otherKeyBefore = read(section, otherKey);
    std::string otherSectionBefore = read(otherSection, key);

    char error[256] = "";
    bool written = iniWrite(fuzzFile().c_str(), section, key, value.c_str(), error, sizeof error);
    bool utf16 = false;
    std::string beforeText = fuzzText(before, &utf16);
    // Names go into a UTF-16 file as UTF-8 too ("\x83\x41" is never found in one).
    bool fits = !utf16 || (takesUtf16(value) && takesUtf16(section) && takesUtf16(key));
    FUZZ_CHECK(written == (!hasLineBreak(value) && fits));
    FUZZ_CHECK(namesInFolder() == std::vector<std::string>{"f.ini"});
    std::string afterBytes = readWhole(fuzzFile());
    if (!written) {
        FUZZ_CHECK(afterBytes == before);
        return 0;
    }
    // A UTF-16 file stays one, its mark and any odd last byte as they were; the
    // properties below hold of its text.
    bool stillUtf16 = false;
    std::string after = fuzzText(afterBytes, &stillUtf16);
    FUZZ_CHECK(stillUtf16 == utf16);
    if (utf16) {
        FUZZ_CHECK(afterBytes.compare(0, 2, before, 0, 2) == 0);
        FUZZ_CHECK(afterBytes.size() % 2 == before.size() % 2);
        if (before.size() % 2) FUZZ_CHECK(afterBytes.back() == before.back());
    }
    FUZZ_CHECK(read(section, key) == value);
    // "k" and "K" are one key.
    if (strcasecmp(otherKey, key) != 0) FUZZ_CHECK(read(section, otherKey) == otherKeyBefore);
    FUZZ_CHECK(read(otherSection, key) == otherSectionBefore);

    // One splice, and what it removed lies inside one line.
    Splice splice = spliceBetween(beforeText, after);
    FUZZ_CHECK(!hasLineBreak(beforeText.substr(splice.at, splice.removed)));
    // What it put in is at most a section line and a key line: line ends whose last
    // byte lies in it.
    size_t lineEnds = 0;
    for (size_t i = splice.at; i < splice.at + splice.inserted; ++i)
        if (after[i] == '\n' || (after[i] == '\r' && after[i + 1] != '\n')) ++lineEnds;
    FUZZ_CHECK(lineEnds <= 2);

    FUZZ_CHECK(iniWrite(fuzzFile().c_str(), section, key, value.c_str(), error, sizeof error));
    FUZZ_CHECK(readWhole(fuzzFile()) == afterBytes);
    FUZZ_CHECK(namesInFolder() == std::vector<std::string>{"f.ini"});
    return 0;
}
