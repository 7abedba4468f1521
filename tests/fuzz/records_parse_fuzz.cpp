// The records value parse on any text agrees with a plain reference: an optional
// sign, one or more digits, and a value in int32_t's range; anything else leaves
// the value untouched.
#include "fuzz_files.h"

#include <platform/platform.h>
#include <records/records.h>

#include <cstdint>
#include <string>

namespace {

bool reference(const std::string& text, int64_t* value) {
    size_t digits = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    if (digits == text.size()) return false;
    for (size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    size_t first = text.find_first_not_of('0', digits);
    std::string significant = first == std::string::npos ? "0" : text.substr(first);
    if (significant.size() > 10) return false;
    int64_t magnitude = std::stoll(significant);
    *value = text[0] == '-' ? -magnitude : magnitude;
    return *value >= INT32_MIN && *value <= INT32_MAX;
}

} // namespace

// The parse touches no file and shows nothing; records.cpp's load, save and
// notice need these to link.
void readProfileString(const char*, const char*, const char*, char*, int, const char*) {
    std::abort();
}
bool writeProfileString(const char*, const char*, const char*, const char*, char*, int) {
    std::abort();
}
int messageBox(Window, const char*, const char*, uint32_t) {
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The parse sees a C string: up to the first NUL.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    int32_t value = 12345;
    int64_t expected = 0;
    bool parsed = parseRecordValue(text.c_str(), &value);
    bool accepted = reference(text, &expected);
    FUZZ_CHECK(parsed == accepted);
    FUZZ_CHECK(parsed ? value == expected : value == 12345);
    return 0;
}
