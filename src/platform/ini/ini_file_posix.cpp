// The INI code's files on POSIX systems (Linux, the BSDs, macOS).
//
// Implements ini_file.h with open/read/write, mkstemp for the temporary file, fsync
// of the file and of its folder, and rename. Through a symbolic link the file it
// names is replaced (or made, when the link points to a file not there yet), never
// the link; a link whose target's folder is missing is left, and the write fails.
// The file's permission bits are kept. A file without write permission for its
// owner counts as read-only. Lines of a new file end in LF.
//
// Cannot: write a file whose folder cannot be written. The rename needs the folder,
// and writing the file in place could leave it torn by a crash; the write is
// reported as failed instead and the old file stays as it was.
//
// Depends on: POSIX (unistd.h, fcntl.h, sys/stat.h) and std::filesystem.
#include "ini_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::error_code lastError() {
    return {errno ? errno : EIO, std::generic_category()};
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t done = write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(done));
    }
    return true;
}

// The rename itself onto the disk; best effort.
void flushFolder(const fs::path& folder) {
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

void removeLeftovers(const fs::path& target) {
    fs::path folder = target.parent_path();
    std::string name = target.filename().string();
    std::error_code ec;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(folder.empty() ? fs::path(".") : folder, ec)) {
        std::error_code ignored;
        if (iniIsTempOf(entry.path().filename().string(), name) &&
            entry.symlink_status(ignored).type() == fs::file_type::regular)
            fs::remove(entry.path(), ignored);
    }
}

// The file a chain of symbolic links ends at, whether or not it exists: a link that
// points nowhere yet is written through, never replaced by a plain file.
fs::path followLinks(fs::path target, bool* linked, std::error_code& ec) {
    for (int hop = 0; hop < 40; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(target, ec))) {
            ec.clear(); // an absent file is no error here
            return target;
        }
        *linked = true;
        fs::path next = fs::read_symlink(target, ec);
        if (ec) return target;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return target;
}

// The mode a newly made file gets: what open(..., 0666) would give it, but always
// readable and writable by its owner, or the next write would find it read-only (a
// mask of 0777, which emscripten reports, would leave it so). Reading the mask sets
// it for a moment; the records are written from one thread.
mode_t newFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return (0666 & ~mask) | S_IRUSR | S_IWUSR;
}

} // namespace

const std::string_view iniNewLine = "\n";

std::error_code iniLoad(const char* path, std::string& text) {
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
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return lastError();
    text.clear();
    char chunk[65536];
    ssize_t got = 0;
    while ((got = read(fd, chunk, sizeof chunk)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            std::error_code failed = lastError();
            close(fd);
            return failed;
        }
        text.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return {};
}

std::error_code iniReplace(const char* path, const std::string_view* parts, size_t count) {
    std::error_code ec;
    bool linked = false;
    fs::path target = followLinks(path, &linked, ec);
    if (ec) return ec;
    struct stat old {};
    bool existed = stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode))
        return std::make_error_code(S_ISDIR(old.st_mode) ? std::errc::is_a_directory
                                                         : std::errc::invalid_argument);
    if (existed && (old.st_mode & S_IWUSR) == 0)
        return std::make_error_code(std::errc::permission_denied);
    fs::path folder = target.parent_path();
    // A link's missing folder is not made: it may be a drive not mounted yet.
    if (linked && !folder.empty() && !fs::is_directory(folder, ec)) return iniDanglingLink();
    if (!folder.empty() && !linked) {
        fs::create_directories(folder, ec);
        if (ec) return ec;
    }

    std::string temp = target.string();
    temp += iniTempMark;
    temp.append(iniTempLetters, 'X');
    errno = 0;
    int fd = mkstemp(temp.data());
    if (fd < 0) return lastError();
    std::error_code failed;
    for (size_t i = 0; i < count && !failed; ++i)
        if (!writeAll(fd, parts[i])) failed = lastError();
    mode_t mode = existed ? old.st_mode & 07777 : newFileMode();
    if (!failed && fchmod(fd, mode) != 0) failed = lastError();
    if (!failed && fsync(fd) != 0) failed = lastError();
    if (close(fd) != 0 && !failed) failed = lastError();
    if (!failed && std::rename(temp.c_str(), target.c_str()) != 0) failed = lastError();
    if (failed) {
        unlink(temp.c_str());
        return failed;
    }
    flushFolder(folder);
    removeLeftovers(target);
    return {};
}

std::string iniReason(std::error_code reason) {
    return reason.message();
}
