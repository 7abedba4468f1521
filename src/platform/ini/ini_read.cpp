// Reading a value from an INI file: the whole file is loaded (records files are
// tiny; a huge one costs memory, never correctness) and searched by iniFind.
#include "ini.h"
#include "ini_file.h"
#include "ini_text.h"

#include <cstring>
#include <new>
#include <string>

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
