// Reading a value from an INI file: the whole file is loaded (records files are
// tiny; a huge one costs memory, never correctness) and searched by iniFind.
#include "ini.h"
#include "ini_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

std::error_code iniLoad(const char* path, std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found)
        return std::make_error_code(std::errc::no_such_file_or_directory);
    if (ec) return ec;
    if (status.type() == fs::file_type::directory)
        return std::make_error_code(std::errc::is_a_directory);
    // A pipe or a device could block or never end.
    if (status.type() != fs::file_type::regular)
        return std::make_error_code(std::errc::invalid_argument);
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return {errno, std::generic_category()};
    text.clear();
    char chunk[65536];
    size_t got = 0;
    errno = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    int readError = std::ferror(file) ? (errno ? errno : EIO) : 0;
    std::fclose(file);
    if (readError) return {readError, std::generic_category()};
    return {};
}

namespace {

void copyOut(std::string_view value, char* buffer, int capacity) {
    size_t n = value.size() < static_cast<size_t>(capacity) - 1 ? value.size()
                                                                : static_cast<size_t>(capacity) - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
}

} // namespace

void iniRead(const char* path, const char* section, const char* key, const char* fallback,
             char* buffer, int capacity) {
    if (!buffer || capacity <= 0) return;
    std::string_view value = fallback ? fallback : "";
    try {
        std::string text;
        if (path && section && key && !iniLoad(path, text)) {
            IniSpot spot = iniFind(text, section, key);
            if (spot.keyFound) {
                value =
                    std::string_view(text).substr(spot.valueBegin, spot.valueEnd - spot.valueBegin);
                if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                    value = value.substr(1, value.size() - 2);
            }
        }
        copyOut(value, buffer, capacity);
    } catch (const std::bad_alloc&) {
        copyOut(fallback ? fallback : "", buffer, capacity);
    }
}
