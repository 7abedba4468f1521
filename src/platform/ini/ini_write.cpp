// Writing a value into an INI file, leaving the rest of the file as it was.
//
// The new file is the old text with one edit: the key's value replaced in place,
// or a key line added after the last line of its section that holds something, or
// the section added at the end of the file. A UTF-16 file is edited as UTF-8 and
// written back in UTF-16. iniReplace puts it in place atomically.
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

// Values with blanks around them, or already in double or single quotes, are written
// in double quotes so that the reader gives back exactly this text.
bool needsQuotes(std::string_view value) {
    bool quoted = value.size() >= 2 && value.front() == value.back() &&
                  (value.front() == '"' || value.front() == '\'');
    return !value.empty() && (isBlank(value.front()) || isBlank(value.back()) || quoted);
}

bool failWith(const std::string& reason, char* error, int errorCapacity) {
    if (error && errorCapacity > 0) std::snprintf(error, errorCapacity, "%s", reason.c_str());
    return false;
}

bool fail(std::error_code reason, char* error, int errorCapacity) {
    return failWith(iniReason(reason), error, errorCapacity);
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
    if (std::error_code unread = iniUnreadKey(path, section, key))
        return failWith("left as it was: it could not be read before (" + iniReason(unread) + ")",
                        error, errorCapacity);
    IniForm form;
    text = iniDecode(std::move(text), &form);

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
    std::string_view parts[] = {old.substr(0, cutBegin), insert, old.substr(cutEnd)};
    std::string encoded;
    if (form.encoding != IniBytes) {
        // Names and values go into a UTF-16 file as the UTF-8 text they are.
        if (!iniEncode(std::string(parts[0]) + insert + std::string(parts[2]), form, &encoded))
            return fail(std::make_error_code(std::errc::illegal_byte_sequence), error,
                        errorCapacity);
        parts[0] = encoded;
        parts[1] = parts[2] = {};
    }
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
