// What the INI reader and writer share: finding a key in a file's text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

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

// How a file's bytes stand for its text: as they are, or UTF-16 after a byte-order
// mark (FF FE little-endian, FE FF big-endian), the text then handled as UTF-8.
enum IniEncoding { IniBytes, IniUtf16Little, IniUtf16Big };
struct IniForm {
    IniEncoding encoding = IniBytes;
    std::string oddByte; // a UTF-16 file's last byte when its length is odd
};
// The text the finder reads in a file's bytes (a UTF-16 file's mark left out), and
// how to write it back.
std::string iniDecode(std::string bytes, IniForm* form);
// Text back into the bytes of a file of that form; false when text for a UTF-16
// file is not UTF-8.
bool iniEncode(std::string_view text, const IniForm& form, std::string* bytes);

// Writes never replace a value no one has seen: a read of a key that found the file
// but could not read it (no permission, a folder in its place, held by another
// program) is remembered, and a write of that key to that file fails, until a later
// read of the key reads the file or finds it gone. Exact path, section and key.
void iniNoteRead(const char* path, const char* section, const char* key, std::error_code loaded);
// The error the last read of the key met, or none.
std::error_code iniUnreadKey(const char* path, const char* section, const char* key);
