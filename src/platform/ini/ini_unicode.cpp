// Files in UTF-16, as Notepad saves "Unicode" (little-endian) and "Unicode big
// endian": a byte-order mark, then 16-bit units. The finder and the editor work on
// 8-bit text, so such a file is turned into UTF-8 for them and back into UTF-16, in
// its own byte order, when it is written. The round trip is exact: a lone surrogate
// becomes the three bytes UTF-8 would give it, and an odd last byte is kept aside.
#include "ini_text.h"

namespace {

constexpr std::string_view littleMark = "\xFF\xFE";
constexpr std::string_view bigMark = "\xFE\xFF";

void appendUtf8(char32_t code, std::string* text) {
    auto put = [text](unsigned value) { *text += static_cast<char>(value); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

void appendUnit(char16_t unit, bool big, std::string* bytes) {
    char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    *bytes += big ? high : low;
    *bytes += big ? low : high;
}

// The next code point of UTF-8 text at *at (surrogates included, as decoding makes
// them); false for bytes that are not such text.
bool nextCode(std::string_view text, size_t* at, char32_t* code) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned first = byte(*at);
    size_t length = first < 0x80   ? 1
                    : first < 0xC2 ? 0
                    : first < 0xE0 ? 2
                    : first < 0xF0 ? 3
                    : first < 0xF5 ? 4
                                   : 0;
    if (length == 0 || *at + length > text.size()) return false;
    char32_t value = length == 1 ? first : first & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(*at + i) & 0xC0) != 0x80) return false;
        value = (value << 6) | (byte(*at + i) & 0x3F);
    }
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10FFFF) return false;
    *at += length;
    *code = value;
    return true;
}

} // namespace

std::string iniDecode(std::string bytes, IniForm* form) {
    *form = IniForm{};
    std::string_view mark = std::string_view(bytes).substr(0, 2);
    if (mark != littleMark && mark != bigMark) return bytes;
    form->encoding = mark == bigMark ? IniUtf16Big : IniUtf16Little;
    bool big = form->encoding == IniUtf16Big;
    size_t units = (bytes.size() - 2) / 2;
    if (bytes.size() % 2 != 0) form->oddByte = bytes.substr(bytes.size() - 1);
    auto unitAt = [&](size_t i) {
        auto first = static_cast<unsigned char>(bytes[2 + 2 * i]);
        auto second = static_cast<unsigned char>(bytes[3 + 2 * i]);
        return static_cast<char16_t>(big ? (first << 8) | second : (second << 8) | first);
    };
    std::string text;
    text.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        char16_t unit = unitAt(i);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units && unitAt(i + 1) >= 0xDC00 &&
            unitAt(i + 1) < 0xE000) {
            appendUtf8(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00),
                       &text);
            ++i;
        } else {
            appendUtf8(unit, &text);
        }
    }
    return text;
}

bool iniEncode(std::string_view text, const IniForm& form, std::string* bytes) {
    if (form.encoding == IniBytes) {
        bytes->assign(text);
        return true;
    }
    bool big = form.encoding == IniUtf16Big;
    bytes->clear();
    bytes->reserve(2 + 2 * text.size() + form.oddByte.size());
    bytes->append(big ? bigMark : littleMark);
    for (size_t at = 0; at < text.size();) {
        char32_t code = 0;
        if (!nextCode(text, &at, &code)) return false;
        if (code < 0x10000) {
            appendUnit(static_cast<char16_t>(code), big, bytes);
        } else {
            appendUnit(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)), big, bytes);
            appendUnit(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)), big, bytes);
        }
    }
    *bytes += form.oddByte;
    return true;
}
