// The INI code's files on Windows.
//
// Implements ini_file.h on the kernel's wide-character file functions: the UTF-8
// path becomes UTF-16 (MultiByteToWideChar), the file is read with ReadFile, the
// new one is written to a uniquely named file beside it (CreateFileW, CREATE_NEW),
// flushed (FlushFileBuffers) and moved over the old one (MoveFileExW, replacing and
// writing through). A file with the read-only attribute is not replaced. Lines of a
// new file end in CR LF. Reasons come from FormatMessageW, converted to UTF-8.
//
// A symbolic link that leads nowhere is left as it is and the write fails, saying so
// (Wine hides a Unix one as no file at all: a name that cannot be made tells it).
// Cannot: follow symbolic links or junctions to replace what they name (a link to a
// file is replaced by a plain file); replace a file another program holds open
// without sharing deletion (the write fails and says so); write a file whose folder
// cannot be written (reported, as on POSIX).
//
// Depends on: windows.h (kernel32) and std::filesystem.
#include "ini_file.h"

#include <filesystem>
#include <random>

#include <windows.h>

namespace {

std::error_code lastError() {
    DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
        return std::make_error_code(std::errc::no_such_file_or_directory);
    return {static_cast<int>(code), std::system_category()};
}

// UTF-8 to UTF-16; false for text that is not UTF-8.
bool widen(std::string_view utf8, std::wstring* wide) {
    wide->clear();
    if (utf8.empty()) return true;
    int length = static_cast<int>(utf8.size());
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (n <= 0) return false;
    wide->resize(static_cast<size_t>(n));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide->data(),
                               n) == n;
}

std::string narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    int length = static_cast<int>(wide.size());
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD done = 0;
        if (!WriteFile(file, bytes.data(), chunk, &done, nullptr) || done == 0) return false;
        bytes.remove_prefix(done);
    }
    return true;
}

// A new, empty file named "<target>.tmp-XXXXXX" that no one else has.
HANDLE createTemp(const std::wstring& target, std::wstring* temp) {
    static const wchar_t letters[] =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random(std::random_device{}() ^ GetCurrentProcessId() ^
                               static_cast<unsigned>(GetTickCount64()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp = target;
        temp->append(iniTempMark.begin(), iniTempMark.end());
        for (size_t i = 0; i < iniTempLetters; ++i)
            *temp += letters[random() % (sizeof letters / sizeof letters[0] - 1)];
        HANDLE file = CreateFileW(temp->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        DWORD code = GetLastError();
        // A folder of that name gives "access denied" too: then try another name, but
        // a folder that may not be written is the reason itself.
        if (code == ERROR_ACCESS_DENIED) {
            DWORD attributes = GetFileAttributesW(temp->c_str());
            bool folderInTheWay =
                attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
            SetLastError(code);
            if (!folderInTheWay) return INVALID_HANDLE_VALUE;
        } else if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
            return INVALID_HANDLE_VALUE;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// Whether a symbolic link (a reparse point) opens as the file it names.
bool leadsSomewhere(const std::wstring& link) {
    HANDLE file =
        CreateFileW(link.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// A name that seems free but cannot be made: Wine shows a Unix symbolic link that
// leads nowhere as no file at all, and the move would put a plain file in its place.
bool nameTaken(const std::wstring& target) {
    HANDLE probe = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return false;
    }
    DWORD code = GetLastError();
    return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
}

void removeLeftovers(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    std::wstring name = target.filename().wstring();
    std::wstring pattern = (folder / (name + L".tmp-*")).wstring();
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring_view candidate = found.cFileName;
        bool isTemp = candidate.size() == name.size() + iniTempMark.size() + iniTempLetters;
        if (isTemp && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            DeleteFileW((folder / found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

} // namespace

const std::string_view iniNewLine = "\r\n";

std::error_code iniLoad(const char* path, std::string& text) {
    std::wstring wide;
    if (!widen(path, &wide)) return std::make_error_code(std::errc::invalid_argument);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return std::make_error_code(std::errc::is_a_directory);
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lastError();
    // A pipe or a device could block or never end.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return std::make_error_code(std::errc::invalid_argument);
    }
    text.clear();
    char chunk[65536];
    DWORD got = 0;
    std::error_code failed;
    while (true) {
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
            failed = lastError();
            break;
        }
        if (got == 0) break;
        text.append(chunk, got);
    }
    CloseHandle(file);
    return failed;
}

std::error_code iniReplace(const char* path, const std::string_view* parts, size_t count) {
    std::wstring target;
    if (!widen(path, &target)) return std::make_error_code(std::errc::invalid_argument);
    DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return std::make_error_code(std::errc::is_a_directory);
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return {ERROR_ACCESS_DENIED, std::system_category()};
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !leadsSomewhere(target))
            return iniDanglingLink();
    } else if (nameTaken(target)) {
        return iniDanglingLink();
    }
    std::filesystem::path targetPath = target;
    std::error_code ec;
    if (targetPath.has_parent_path()) {
        std::filesystem::create_directories(targetPath.parent_path(), ec);
        if (ec) return ec;
    }

    std::wstring temp;
    HANDLE file = createTemp(target, &temp);
    if (file == INVALID_HANDLE_VALUE) return lastError();
    std::error_code failed;
    for (size_t i = 0; i < count && !failed; ++i)
        if (!writeAll(file, parts[i])) failed = lastError();
    if (!failed && !FlushFileBuffers(file)) failed = lastError();
    CloseHandle(file);
    if (!failed && !MoveFileExW(temp.c_str(), target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failed = lastError();
    if (failed) {
        DeleteFileW(temp.c_str());
        return failed;
    }
    removeLeftovers(targetPath);
    return {};
}

std::string iniReason(std::error_code reason) {
    if (reason.category() != std::system_category()) return reason.message();
    wchar_t* text = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, static_cast<DWORD>(reason.value()), 0,
                             reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring_view words(text ? text : L"", n);
    while (!words.empty() &&
           (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' '))
        words.remove_suffix(1);
    std::string utf8 = words.empty() ? "error " + std::to_string(reason.value()) : narrow(words);
    if (text) LocalFree(text);
    return utf8;
}
