// Reading a value from an INI file: the whole file is loaded (records files are
// tiny; a huge one costs memory, never correctness) and searched by iniFind. Also
// the memory of reads that found a file they could not read (see ini_text.h).
#include "ini.h"
#include "ini_file.h"
#include "ini_text.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

struct UnreadKey {
    std::string path, section, key;
    std::error_code reason;
};

// The INI code's one piece of state: a records file has two keys, so a short list.
struct IniMemory {
    std::vector<UnreadKey> unread;
} iniMemory;

void copyOut(std::string_view value, char* buffer, int capacity) {
    size_t n = value.size() < static_cast<size_t>(capacity) - 1 ? value.size()
                                                                : static_cast<size_t>(capacity) - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
}

// Windows takes off one pair of double or single quotes around a value.
std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\''))
        return value.substr(1, value.size() - 2);
    return value;
}

std::vector<UnreadKey>::iterator unreadEntry(const char* path, const char* section,
                                             const char* key) {
    std::vector<UnreadKey>& unread = iniMemory.unread;
    for (auto entry = unread.begin(); entry != unread.end(); ++entry)
        if (entry->path == path && entry->section == section && entry->key == key) return entry;
    return unread.end();
}

} // namespace

void iniNoteRead(const char* path, const char* section, const char* key, std::error_code loaded) {
    auto entry = unreadEntry(path, section, key);
    bool unreadable = loaded && loaded != std::errc::no_such_file_or_directory;
    if (!unreadable) {
        if (entry != iniMemory.unread.end()) iniMemory.unread.erase(entry);
    } else if (entry != iniMemory.unread.end()) {
        entry->reason = loaded;
    } else {
        iniMemory.unread.push_back({path, section, key, loaded});
    }
}

std::error_code iniUnreadKey(const char* path, const char* section, const char* key) {
    auto entry = unreadEntry(path, section, key);
    return entry == iniMemory.unread.end() ? std::error_code() : entry->reason;
}

void iniRead(const char* path, const char* section, const char* key, const char* fallback,
             char* buffer, int capacity) {
    if (!buffer || capacity <= 0) return;
    std::string_view value = fallback ? fallback : "";
    try {
        std::string text;
        if (path && section && key) {
            std::error_code loaded = iniLoad(path, text);
            iniNoteRead(path, section, key, loaded);
            IniForm form;
            if (!loaded) text = iniDecode(std::move(text), &form);
            IniSpot spot = loaded ? IniSpot{} : iniFind(text, section, key);
            if (spot.keyFound)
                value = unquoted(std::string_view(text).substr(spot.valueBegin,
                                                               spot.valueEnd - spot.valueBegin));
        }
        copyOut(value, buffer, capacity);
    } catch (const std::bad_alloc&) {
        copyOut(fallback ? fallback : "", buffer, capacity);
    }
}
