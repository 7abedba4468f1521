// What the INI fuzzers share: one folder of their own per process in the temporary
// folder (tests/fuzz/run points TMPDIR at a memory file system, where flushing
// costs nothing), whole-file reads and writes, and the names in the folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

inline const std::string& fuzzFolder() {
    // Kept to the very end: the folder is removed at exit, after static objects go.
    static const std::string* folder = [] {
        namespace fs = std::filesystem;
        fs::path made = fs::temp_directory_path() / ("kelmora-fuzz-" + std::to_string(getpid()));
        fs::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(fuzzFolder(), ignored);
        });
        return new std::string(made.string());
    }();
    return *folder;
}

inline std::string fuzzFile() {
    return fuzzFolder() + "/f.ini";
}

inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeWhole(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::string> namesInFolder() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fuzzFolder()))
        names.push_back(entry.path().filename().string());
    return names;
}

// The text a file holds, the plain way: the bytes themselves, or for a UTF-16 file
// (FF FE or FE FF first) its whole units after the mark as UTF-8, a surrogate
// without its partner as the three bytes of its own code.
inline std::string fuzzText(const std::string& bytes, bool* utf16) {
    bool little = bytes.compare(0, 2, "\xFF\xFE") == 0, big = bytes.compare(0, 2, "\xFE\xFF") == 0;
    *utf16 = little || big;
    if (!*utf16) return bytes;
    std::vector<unsigned> units;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        unsigned a = static_cast<unsigned char>(bytes[i]),
                 b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(little ? a | b << 8 : a << 8 | b);
    }
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        unsigned code = units[i];
        bool high = code >= 0xD800 && code <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        int extra = code < 0x80 ? 0 : code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
        static const unsigned char firsts[] = {0x00, 0xC0, 0xE0, 0xF0};
        text += static_cast<char>(firsts[extra] | (code >> (6 * extra)));
        for (int k = extra - 1; k >= 0; --k)
            text += static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F));
    }
    return text;
}

// Stops the fuzzer with a finding.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__,          \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
