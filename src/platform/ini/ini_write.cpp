// Writing a value into an INI file, leaving the rest of the file as it was.
//
// The new file is the old text with one edit: the key's value replaced in place,
// or a key line added after the last line of its section that holds something, or
// the section added at the end of the file. It is written to "<file>.tmp" beside
// the old file, flushed to the disk, and renamed over the old file, so whatever
// happens the file is the old one or the new one. A file without write permission
// for its owner counts as read-only and is not replaced.
#include "ini.h"
#include "ini_text.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define KELMORA_INI_FSYNC 1
#endif

void (*iniBeforeRename)(const char* tempPath) = nullptr;

namespace {

namespace fs = std::filesystem;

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
        std::snprintf(error, errorCapacity, "%s", reason.message().c_str());
    return false;
}

bool fail(std::errc reason, char* error, int errorCapacity) {
    return fail(std::make_error_code(reason), error, errorCapacity);
}

bool writeAll(std::FILE* file, std::string_view bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Everything written so far onto the disk, where the system offers that.
bool flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#ifdef KELMORA_INI_FSYNC
    return fsync(fileno(file)) == 0;
#else
    return true;
#endif
}

// The rename itself onto the disk; best effort.
void flushFolder(const fs::path& folder) {
#ifdef KELMORA_INI_FSYNC
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
#else
    (void)folder;
#endif
}

bool writeValue(const char* path, const char* section, const char* key, const char* value,
                char* error, int errorCapacity) {
    if (!path || !*path || !section || !key || !value || !readsBack(section, "]\r\n") ||
        !readsBack(key, "=\r\n") || key[0] == ';' || key[0] == '[' || hasLineBreak(value))
        return fail(std::errc::invalid_argument, error, errorCapacity);

    // Through a symbolic link, the file it names is replaced, not the link.
    fs::path target = path;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path real = fs::canonical(target, ec);
        if (!ec) target = real;
    }

    std::string text;
    std::error_code loaded = iniLoad(target.string().c_str(), text);
    bool existed = loaded != std::errc::no_such_file_or_directory;
    if (existed && loaded) return fail(loaded, error, errorCapacity);
    fs::perms perms = fs::perms::unknown;
    if (existed) {
        perms = fs::status(target, ec).permissions();
        if (!ec && (perms & fs::perms::owner_write) == fs::perms::none)
            return fail(std::errc::permission_denied, error, errorCapacity);
    }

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

    fs::path folder = target.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) return fail(ec, error, errorCapacity);
    }
    fs::path temp = target;
    temp += ".tmp";
    fs::remove(temp, ec); // left by a write that never finished
    std::FILE* file = std::fopen(temp.string().c_str(), "wbx");
    if (!file) return fail({errno, std::generic_category()}, error, errorCapacity);
    std::string_view old = text;
    errno = 0;
    bool written = writeAll(file, old.substr(0, cutBegin)) && writeAll(file, insert) &&
                   writeAll(file, old.substr(cutEnd)) && flushToDisk(file);
    int writeError = written ? 0 : (errno ? errno : EIO);
    if (std::fclose(file) != 0 && written) writeError = errno ? errno : EIO;
    if (writeError) {
        fs::remove(temp, ec);
        return fail({writeError, std::generic_category()}, error, errorCapacity);
    }
    if (existed) fs::permissions(temp, perms, ec);

    if (iniBeforeRename) iniBeforeRename(temp.string().c_str());
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail(ec, error, errorCapacity);
    }
    flushFolder(folder);
    return true;
}

} // namespace

bool iniWrite(const char* path, const char* section, const char* key, const char* value,
              char* error, int errorCapacity) {
    if (error && errorCapacity > 0) error[0] = '\0';
    try {
        return writeValue(path, section, key, value, error, errorCapacity);
    } catch (const std::bad_alloc&) {
        return fail(std::errc::not_enough_memory, error, errorCapacity);
    }
}
