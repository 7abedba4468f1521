// Reading a key from any bytes: iniRead agrees with a plain reference reader (of the
// UTF-8 text, for a UTF-16 file), and a small buffer gets the start of what a large
// one gets.
#include "fuzz_files.h"

#include <platform/ini/ini.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// ASCII letters in lower case, except the second byte of a CP932 pair.
std::string folded(std::string_view name) {
    // A lead byte with nothing after it is kept as it stands. "\x83\x41" also stays whole: folding
    // its second byte as the letter A would give "\x83\x61", another name.
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead && i + 1 < name.size()) {
            out += name.substr(i, 2);
            ++i;
        } else {
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c);
        }
    }
    return out;
}

// The views point into text, so its bytes must outlive them. CR, LF and CR LF each end one line:
// "a\r\n\nb" gives "a", "" and "b", the last without needing a line end.
std::vector<std::string_view> linesOf(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// What Windows' GetPrivateProfileString gives, written out the plain way.
std::string reference(std::string_view text, const char* section, const char* key) {
    bool inSection = false;
    for (std::string_view line : linesOf(text)) {
        std::string_view content = trimmed(line);
        if (content.empty() || content[0] == ';') continue;
        if (content[0] == '[') {
            size_t close = content.find(']');
            // An unclosed header is passed over before the check below, so it neither ends the
            // current section nor starts one.
            if (close == std::string_view::npos) continue;
            if (inSection) break;
            // For "[ s ]" close is 4, so the three characters " s " are trimmed to "s".
            inSection = folded(trimmed(content.substr(1, close - 1))) == folded(section);
            continue;
        }
        size_t equals = content.find('=');
        if (!inSection || equals == std::string_view::npos) continue;
        if (folded(trimmed(content.substr(0, equals))) != folded(key)) continue;
        std::string_view value = trimmed(content.substr(equals + 1));
        // Two characters at least, or a lone quote would count as both its own opening and closing
        // one. Blanks inside the quotes survive, as the trimming came first.
        bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'');
        if (quoted && value.back() == value.front()) value = value.substr(1, value.size() - 2);
        std::string result(value.substr(0, value.find('\0')));
        // The caller's buffer has 256 bytes, one of them for the NUL.
        return result.substr(0, 255);
    }
    return "Nothing";
}

const char* const queries[][2] = {
    {"s", "k"}, {"S", "K"}, {"t", "k"}, {"s", "1"}, {"\x83\x41", "k"}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    writeWhole(fuzzFile(), text);
    for (const auto& query : queries) {
        char buffer[256];
        // With no zero byte there beforehand, the memchr below finds a terminator only if iniRead
        // wrote one, and the comparison after it cannot run past the buffer.
        std::memset(buffer, 'X', sizeof buffer);
        iniRead(fuzzFile().c_str(), query[0], query[1], "Nothing", buffer, sizeof buffer);
        FUZZ_CHECK(std::memchr(buffer, '\0', sizeof buffer) != nullptr);
        bool utf16 = false;
        FUZZ_CHECK(buffer == reference(fuzzText(text, &utf16), query[0], query[1]));
        char small[4];
        iniRead(fuzzFile().c_str(), query[0], query[1], "Nothing", small, sizeof small);
        // Four bytes hold three characters and the NUL, so the fallback comes back as "Not".
        FUZZ_CHECK(std::string(buffer).substr(0, 3) == small);
    }
    return 0;
}
