// What the INI reader and writer share: finding a key in a file's text.
#pragma once

#include <cstddef>
#include <string_view>

// Where a key of a section sits in a file's text, or where it would go.
struct IniSpot {
    bool sectionFound = false;
    bool keyFound = false;
    // Key found: its value with the spaces around it trimmed, and the end of its
    // line before the line ending (what a new value replaces runs up to there).
    size_t valueBegin = 0, valueEnd = 0, lineEnd = 0;
    // Key (or section) not found: a new line goes in at insertAt, as
    // before + the new text + after. before completes an unterminated last line,
    // after ends the new line; they are line endings the file already uses.
    size_t insertAt = 0;
    std::string_view before, after;
    std::string_view lineBreak; // the line ending new lines inside the insertion use
};

// The first section named `section` and in it the first key named `key`, names
// compared without regard to ASCII letter case.
IniSpot iniFind(std::string_view text, const char* section, const char* key);
