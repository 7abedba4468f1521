// Files for the INI tests: a fresh folder per test, whole-file reads and writes
// through UTF-8 paths, and (on POSIX) a way to run code without root's privileges.
#pragma once

#include <platform/ini/ini.h>
#include <support/file_bytes.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

// UTF-8 text whatever the execution character set of the test.
inline std::string utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// The names in a folder, sorted: what a write leaves beside the file.
inline std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(pathOf(folder), ec)) {
        std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// iniRead with a 256-byte buffer (the records file's) and the fallback "Nothing".
inline std::string readValue(const std::string& path, const char* section, const char* key) {
    char buffer[256];
    std::memset(buffer, 'X', sizeof buffer);
    iniRead(path.c_str(), section, key, "Nothing", buffer, sizeof buffer);
    return buffer;
}

#ifndef _WIN32
// Runs body in a child process, as the user "nobody" when the tests run as root,
// so that file permissions apply. Returns the child's exit code; 99 when the
// privileges could not be dropped.
inline int runUnprivileged(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

class IniFiles : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        namespace fs = std::filesystem;
        std::random_device random;
        fs::path folder;
        do
            folder = fs::temp_directory_path() / ("kelmora-ini-" + std::to_string(random()));
        while (!fs::create_directory(folder));
        std::u8string name = folder.generic_u8string();
        dir.assign(name.begin(), name.end());
        fs::permissions(folder, fs::perms::all);
    }
    void TearDown() override {
        std::error_code ec;
        for (auto& entry : std::filesystem::recursive_directory_iterator(pathOf(dir), ec))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(pathOf(dir), ec);
    }
    std::string at(const std::string& name) const { return dir + "/" + name; }
};
