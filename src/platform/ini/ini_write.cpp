// Writing a value into an INI file, leaving the rest of the file as it was.
//
// The new file is the old text with one edit: the key's value replaced in place,
// or a key line added after the last line of its section that holds something, or
// the section added at the end of the file. iniReplace puts it in place atomically.
#include "ini.h"
#include "ini_file.h"
#include "ini_text.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A name that reads back as itself: not empty, no blanks around it, none of
// `forbidden` (which always holds the line breaks).
bool readsBack(std::string_view name, const char* forbidden) {
    return !name.empty() && !isBlank(name.front()) && !isBlank(name.back()) &&
           name.find_first_of(forbidden) == std::string_view::npos;
}

// Values with blanks around them, or already in quotes, are written in quotes so
// that the reader gives back exactly this text.
bool needsQuotes(std::string_view value) {
    return !value.empty() && (isBlank(value.front()) || isBlank(value.back()) ||
                              (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
}

bool fail(std::error_code reason, char* error, int errorCapacity) {
    if (error && errorCapacity > 0)
        std::snprintf(error, errorCapacity, "%s", iniReason(reason).c_str());
    return false;
}

bool writeValue(const char* path, const char* section, const char* key, const char* value,
                char* error, int errorCapacity) {
    if (!path || !*path || !section || !key || !value || !readsBack(section, "]\r\n") ||
        !readsBack(key, "=\r\n") || key[0] == ';' || key[0] == '[' || hasLineBreak(value))
        return fail(std::make_error_code(std::errc::invalid_argument), error, errorCapacity);

    std::string text;
    std::error_code loaded = iniLoad(path, text);
    if (loaded && loaded != std::errc::no_such_file_or_directory)
        return fail(loaded, error, errorCapacity);

    IniSpot spot = iniFind(text, section, key);
    std::string valueText = needsQuotes(value) ? '"' + std::string(value) + '"' : value;
    size_t cutBegin = spot.valueBegin, cutEnd = spot.lineEnd;
    std::string insert = valueText;
    if (!spot.keyFound) {
        cutBegin = cutEnd = spot.insertAt;
        insert = spot.before;
        if (!spot.sectionFound) {
            insert += '[';
            insert += section;
            insert += ']';
            insert += spot.lineBreak;
        }
        insert += key;
        insert += '=';
        insert += valueText;
        insert += spot.after;
    }
    std::string_view old = text;
    const std::string_view parts[] = {old.substr(0, cutBegin), insert, old.substr(cutEnd)};
    std::error_code replaced = iniReplace(path, parts, 3);
    return replaced ? fail(replaced, error, errorCapacity) : true;
}

} // namespace

bool iniWrite(const char* path, const char* section, const char* key, const char* value,
              char* error, int errorCapacity) {
    if (error && errorCapacity > 0) error[0] = '\0';
    try {
        return writeValue(path, section, key, value, error, errorCapacity);
    } catch (const std::bad_alloc&) {
        return fail(std::make_error_code(std::errc::not_enough_memory), error, errorCapacity);
    }
}
