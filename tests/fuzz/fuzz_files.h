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

// Stops the fuzzer with a finding.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__,          \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
