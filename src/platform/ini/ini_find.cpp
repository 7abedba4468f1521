// Finding a key in INI text, line by line, the way Windows' profile functions read:
//  - a UTF-8 byte-order mark at the very start is nothing (and stays in the file);
//  - a line ends at LF, CRLF or a lone CR (old Mac files);
//  - spaces and tabs at the start of a line are ignored;
//  - "[name]" starts a section (text after the ']' is ignored), a line starting
//    with ';' is a comment, "key=value" is a key; any other line is kept as it is
//    and means nothing;
//  - names and values lose the spaces around them; names compare without regard
//    to ASCII letter case;
//  - lines before the first section belong to none; the first matching section
//    and its first matching key win.
#include "ini_file.h"
#include "ini_text.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// First byte of a CP932 double-byte character: its second byte may look like an
// ASCII letter and must not be folded.
bool isLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

unsigned char lowerAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (isLeadByte(x) && i + 1 < a.size()) {
            if (x != y || a[i + 1] != b[i + 1]) return false;
            ++i;
        } else if (lowerAscii(x) != lowerAscii(y)) {
            return false;
        }
    }
    return true;
}

// [begin, end) without the blanks around it.
void trim(std::string_view text, size_t* begin, size_t* end) {
    while (*begin < *end && isBlank(text[*begin]))
        ++*begin;
    while (*end > *begin && isBlank(text[*end - 1]))
        --*end;
}

struct Line {
    size_t begin = 0;      // first byte
    size_t contentEnd = 0; // before the line ending
    size_t end = 0;        // after the line ending, or the end of the text
    bool terminated = false;
};

Line lineAt(std::string_view text, size_t begin) {
    Line line;
    line.begin = begin;
    size_t brk = text.find_first_of("\r\n", begin);
    line.terminated = brk != std::string_view::npos;
    line.contentEnd = line.terminated ? brk : text.size();
    line.end = line.terminated ? brk + 1 : text.size();
    if (line.terminated && text[brk] == '\r' && line.end < text.size() && text[line.end] == '\n')
        ++line.end;
    return line;
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string_view lineEnding(std::string_view text, const Line& line) {
    return text.substr(line.contentEnd, line.end - line.contentEnd);
}

enum LineKind { LineOther, LineSection, LineKey };

struct Parsed {
    LineKind kind = LineOther;
    size_t nameBegin = 0, nameEnd = 0; // the trimmed name of a section or key
    size_t equals = 0;                 // a key's '='
};

Parsed classify(std::string_view text, const Line& line) {
    Parsed parsed;
    size_t p = line.begin;
    while (p < line.contentEnd && isBlank(text[p]))
        ++p;
    if (p == line.contentEnd || text[p] == ';') return parsed;
    std::string_view content = text.substr(0, line.contentEnd);
    size_t end = content.find(text[p] == '[' ? ']' : '=', p);
    if (end == std::string_view::npos) return parsed;
    parsed.kind = text[p] == '[' ? LineSection : LineKey;
    parsed.nameBegin = text[p] == '[' ? p + 1 : p;
    parsed.nameEnd = end;
    parsed.equals = end;
    trim(text, &parsed.nameBegin, &parsed.nameEnd);
    return parsed;
}

bool isBlankOrComment(std::string_view text, const Line& line) {
    size_t p = line.begin;
    while (p < line.contentEnd && isBlank(text[p]))
        ++p;
    return p == line.contentEnd || text[p] == ';';
}

// New text goes after `anchor`: on a line of its own, with the line endings the
// file uses, keeping an unterminated last line unterminated.
void insertAfter(std::string_view text, const Line& anchor, std::string_view firstEnding,
                 IniSpot* spot) {
    std::string_view fallback = firstEnding.empty() ? iniNewLine : firstEnding;
    std::string_view ending = lineEnding(text, anchor);
    spot->insertAt = anchor.end;
    // A CRLF file whose last line ends in a lone CR was cut short: the LF completes it.
    if (ending == "\r" && anchor.end == text.size() && firstEnding == "\r\n") {
        spot->lineBreak = firstEnding;
        spot->before = "\n";
    } else if (anchor.terminated) {
        spot->lineBreak = ending;
        spot->after = ending;
    } else {
        spot->lineBreak = fallback;
        spot->before = fallback;
    }
}

} // namespace

IniSpot iniFind(std::string_view text, const char* section, const char* key) {
    IniSpot spot;
    std::string_view sectionName = section ? section : "";
    std::string_view keyName = key ? key : "";
    std::string_view firstEnding;
    size_t start = text.substr(0, byteOrderMark.size()) == byteOrderMark ? byteOrderMark.size() : 0;
    Line anchor; // the last line that holds something, in the section once found
    bool inSection = false;
    for (size_t pos = start; pos < text.size();) {
        Line line = lineAt(text, pos);
        pos = line.end;
        if (firstEnding.empty() && line.terminated) firstEnding = lineEnding(text, line);
        Parsed parsed = classify(text, line);
        std::string_view name = text.substr(parsed.nameBegin, parsed.nameEnd - parsed.nameBegin);
        if (parsed.kind == LineSection) {
            if (inSection) break;
            if (sameName(name, sectionName)) {
                spot.sectionFound = true;
                inSection = true;
            }
        } else if (parsed.kind == LineKey && inSection && sameName(name, keyName)) {
            spot.keyFound = true;
            spot.valueBegin = parsed.equals + 1;
            spot.valueEnd = line.contentEnd;
            trim(text, &spot.valueBegin, &spot.valueEnd);
            spot.lineEnd = line.contentEnd;
            return spot;
        }
        if (!inSection || !isBlankOrComment(text, line)) anchor = line;
    }
    if (text.size() == start) {
        spot.insertAt = start;
        spot.lineBreak = iniNewLine;
        spot.after = iniNewLine;
    } else {
        insertAfter(text, anchor, firstEnding, &spot);
    }
    return spot;
}
