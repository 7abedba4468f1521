// Writing a key into any file. The input is a choice of names (first byte), the
// value (up to the first NUL) and the file (the rest). Properties: a value the
// writer accepts reads back identically, and it refuses only values with line
// breaks; a write changes only the one line it edits (or adds its line, and the
// section's when that is new); other keys read as before; writing the same value
// again changes no byte; nothing is left beside the file.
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
    FUZZ_CHECK(written == !hasLineBreak(value));
    FUZZ_CHECK(namesInFolder() == std::vector<std::string>{"f.ini"});
    std::string after = readWhole(fuzzFile());
    if (!written) {
        FUZZ_CHECK(after == before);
        return 0;
    }
    FUZZ_CHECK(read(section, key) == value);
    // "k" and "K" are one key.
    if (strcasecmp(otherKey, key) != 0) FUZZ_CHECK(read(section, otherKey) == otherKeyBefore);
    FUZZ_CHECK(read(otherSection, key) == otherSectionBefore);

    // One splice, and what it removed lies inside one line.
    Splice splice = spliceBetween(before, after);
    FUZZ_CHECK(!hasLineBreak(before.substr(splice.at, splice.removed)));
    // What it put in is at most a section line and a key line: line ends whose last
    // byte lies in it.
    size_t lineEnds = 0;
    for (size_t i = splice.at; i < splice.at + splice.inserted; ++i)
        if (after[i] == '\n' || (after[i] == '\r' && after[i + 1] != '\n')) ++lineEnds;
    FUZZ_CHECK(lineEnds <= 2);

    FUZZ_CHECK(iniWrite(fuzzFile().c_str(), section, key, value.c_str(), error, sizeof error));
    FUZZ_CHECK(readWhole(fuzzFile()) == after);
    FUZZ_CHECK(namesInFolder() == std::vector<std::string>{"f.ini"});
    return 0;
}
