// A fresh, empty folder under the system's temporary folder, on every system.
#pragma once

#include <filesystem>
#include <random>
#include <string>

// Its path, or an empty text when none could be made.
inline std::string makeTempDir(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) return {};
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path folder = base / (prefix + std::to_string(random()));
        if (fs::create_directory(folder, ec)) return folder.generic_string();
    }
    return {};
}
