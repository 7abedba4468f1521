// Files for the INI tests: a fresh folder per test, whole-file reads and writes,
// and a way to run code without root's privileges.
#pragma once

#include <platform/ini/ini.h>
#include <support/file_bytes.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

// iniRead with a 256-byte buffer (the records file's) and the fallback "Nothing".
inline std::string readValue(const std::string& path, const char* section, const char* key) {
    char buffer[256];
    std::memset(buffer, 'X', sizeof buffer);
    iniRead(path.c_str(), section, key, "Nothing", buffer, sizeof buffer);
    return buffer;
}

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

class IniFiles : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        char pattern[] = "/tmp/kelmora-ini-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::filesystem::permissions(dir, std::filesystem::perms::all);
    }
    void TearDown() override {
        std::error_code ec;
        for (auto& entry : std::filesystem::recursive_directory_iterator(dir, ec))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }
    std::string at(const std::string& name) const { return dir + "/" + name; }
};
