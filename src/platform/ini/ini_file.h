// The INI code's access to files, one implementation per system: ini_file_posix.cpp
// and ini_file_win32.cpp (the build picks one). Paths are UTF-8 on every system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

// The whole file at path into text. An absent file (or folder) gives
// errc::no_such_file_or_directory; anything but a regular file is an error too.
std::error_code iniLoad(const char* path, std::string& text);

// Makes the file at path hold the parts one after another, creating its folders as
// needed. Atomic: the parts go to a uniquely named temporary file in the same
// folder, which is flushed to the disk and renamed over the old file, so the file
// is the old one or the new one whatever happens. A failure leaves nothing new
// beside the file; temporary files left by writes that were killed are removed
// after a successful one. A read-only file is not replaced.
std::error_code iniReplace(const char* path, const std::string_view* parts, size_t count);

// The line ending of lines in a file that has none yet (a new file, say): the
// system's own, CR LF on Windows (as its INI writer and Notepad expect), LF elsewhere.
extern const std::string_view iniNewLine;

// The reason for a failure in the system's words, as UTF-8.
std::string iniReason(std::error_code reason);

// The INI code's own reasons, in words of its own.
enum class IniError { danglingLink = 1 };
inline const std::error_category& iniCategory() {
    struct Category : std::error_category {
        const char* name() const noexcept override { return "ini"; }
        std::string message(int) const override {
            return "a symbolic link that leads nowhere stands there; left as it is";
        }
    };
    static const Category category;
    return category;
}
inline std::error_code iniDanglingLink() {
    return {static_cast<int>(IniError::danglingLink), iniCategory()};
}

// Temporary files are "<file name>.tmp-" and six letters or digits.
constexpr std::string_view iniTempMark = ".tmp-";
constexpr size_t iniTempLetters = 6;

inline bool iniIsTempOf(std::string_view candidate, std::string_view fileName) {
    return candidate.size() == fileName.size() + iniTempMark.size() + iniTempLetters &&
           candidate.substr(0, fileName.size()) == fileName &&
           candidate.substr(fileName.size(), iniTempMark.size()) == iniTempMark;
}
