// Files that are not what the game wrote, places that cannot be written, and
// writes cut short: the fallback or a failed write, the old file kept, no crash.
#include "ini_files.h"
#include "splice.h"

#include <cstring>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

class IniHostile : public IniFiles {};

bool writeFails(const std::string& path, const char* value, std::string* reason) {
    char error[128] = "";
    bool ok = iniWrite(path.c_str(), "s", "k", value, error, sizeof error);
    *reason = error;
    return !ok;
}

// Random files over bytes that mean something to the parser, and others.
TEST_F(IniHostile, RandomBytesReadAndWriteConsistently) {
    const char alphabet[] = "[]=; \t\r\n\"sSkK1\0\x80\x83\x41\xff";
    std::mt19937 random(20030410);
    for (int round = 0; round < 400; ++round) {
        std::string before(random() % 200, ' ');
        for (char& c : before)
            c = alphabet[random() % (sizeof alphabet - 1)];
        writeBytes(at("f.ini"), before);
        std::string otherKey = readValue(at("f.ini"), "s", "1");
        std::string otherSection = readValue(at("f.ini"), "t", "k");
        char error[128];
        ASSERT_TRUE(iniWrite(at("f.ini").c_str(), "s", "k", "-42", error, sizeof error)) << error;
        std::string after = readBytes(at("f.ini"));

        EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "-42") << testing::PrintToString(before);
        EXPECT_EQ(readValue(at("f.ini"), "s", "1"), otherKey) << testing::PrintToString(before);
        EXPECT_EQ(readValue(at("f.ini"), "t", "k"), otherSection) << testing::PrintToString(before);
        // One splice: what was removed lies within one line.
        Splice splice = spliceBetween(before, after);
        std::string removed = before.substr(splice.at, splice.removed);
        EXPECT_EQ(removed.find_first_of("\r\n"), std::string::npos)
            << testing::PrintToString(before);
        // Writing the same value again changes nothing.
        ASSERT_TRUE(iniWrite(at("f.ini").c_str(), "s", "k", "-42", error, sizeof error)) << error;
        EXPECT_EQ(readBytes(at("f.ini")), after) << testing::PrintToString(before);
    }
}

TEST_F(IniHostile, FiftyMegabyteFile) {
    std::string before(50 << 20, 'x');
    before += "\n[s]\nk=1\n";
    writeBytes(at("f.ini"), before);
    EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "1");
    char error[128];
    ASSERT_TRUE(iniWrite(at("f.ini").c_str(), "s", "k", "2", error, sizeof error)) << error;
    before[before.size() - 2] = '2';
    EXPECT_TRUE(readBytes(at("f.ini")) == before);
}

TEST_F(IniHostile, DirectoryWhereTheFileShouldBe) {
    std::filesystem::create_directory(at("f.ini"));
    EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "Nothing");
    std::string reason;
    EXPECT_TRUE(writeFails(at("f.ini"), "1", &reason));
    EXPECT_EQ(reason, std::make_error_code(std::errc::is_a_directory).message());
    EXPECT_TRUE(std::filesystem::is_directory(at("f.ini")));
}

TEST_F(IniHostile, FileWhereTheFolderShouldBe) {
    writeBytes(at("folder"), "[s]\nk=1\n");
    EXPECT_EQ(readValue(at("folder/f.ini"), "s", "k"), "Nothing");
    std::string reason;
    EXPECT_TRUE(writeFails(at("folder/f.ini"), "1", &reason));
    EXPECT_NE(reason, "");
    EXPECT_EQ(readBytes(at("folder")), "[s]\nk=1\n");
}

TEST_F(IniHostile, NotARegularFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFO in the file system";
#else
    ASSERT_EQ(mkfifo(at("f.ini").c_str(), 0600), 0); // reading it would block
    EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "Nothing");
    std::string reason;
    EXPECT_TRUE(writeFails(at("f.ini"), "1", &reason));
#endif
}

// Root may write any file, so a read-only file is told by its permission bits (on
// Windows, its read-only attribute, which MoveFileExW would not replace either).
TEST_F(IniHostile, ReadOnlyFileIsNotReplaced) {
    writeBytes(at("f.ini"), "[s]\nk=1\n");
    std::filesystem::permissions(at("f.ini"), std::filesystem::perms(0444));
    EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "1");
    std::string reason;
    EXPECT_TRUE(writeFails(at("f.ini"), "2", &reason));
#ifdef _WIN32
    EXPECT_TRUE(GetFileAttributesW(pathOf(at("f.ini")).c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_NE(reason, "");
#else
    EXPECT_EQ(reason, std::strerror(EACCES));
#endif
    EXPECT_EQ(readBytes(at("f.ini")), "[s]\nk=1\n");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"f.ini"});
}

// Permissions bind root only after it gives up its privileges, so these run in a
// child process as "nobody".
TEST_F(IniHostile, UnreadableFileIsNeitherReadNorReplaced) {
#ifdef _WIN32
    GTEST_SKIP() << "file modes are POSIX's";
#else
    writeBytes(at("f.ini"), "[s]\nk=1\n");
    std::filesystem::permissions(at("f.ini"), std::filesystem::perms::none);
    if (geteuid() == 0 && chown(at("f.ini").c_str(), 65534, 65534) != 0) GTEST_SKIP();
    int code = runUnprivileged([&] {
        if (readValue(at("f.ini"), "s", "k") != "Nothing") return 1;
        std::string reason;
        if (!writeFails(at("f.ini"), "2", &reason)) return 2;
        if (reason != std::strerror(EACCES)) return 3;
        // Readable again (a home folder mounted meanwhile): still not written over.
        if (chmod(at("f.ini").c_str(), 0644) != 0) return 4;
        return writeFails(at("f.ini"), "2", &reason) ? 0 : 5;
    });
    if (code == 99) GTEST_SKIP() << "cannot drop root's privileges here";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(at("f.ini")), "[s]\nk=1\n");
#endif
}

// A file found but not read (a folder in its place as an unmounted share leaves one;
// on Windows also another program holding it, sharing nothing) must not be written
// over once it can be: the value the write replaces was never seen. Other keys, and
// the same key once read, are written as ever.
TEST_F(IniHostile, AKeyThatCouldNotBeReadIsNotWrittenOver) {
    struct Blocker {
        const char* what;
        std::function<std::function<void()>()> block; // gives what lifts it
    };
    std::vector<Blocker> blockers = {
        {"a folder in its place",
         [&] {
             std::filesystem::rename(pathOf(at("f.ini")), pathOf(at("aside")));
             std::filesystem::create_directory(pathOf(at("f.ini")));
             return std::function<void()>([&] {
                 std::filesystem::remove(pathOf(at("f.ini")));
                 std::filesystem::rename(pathOf(at("aside")), pathOf(at("f.ini")));
             });
         }},
#ifdef _WIN32
        {"held open sharing nothing",
         [&] {
             HANDLE held = CreateFileW(pathOf(at("f.ini")).c_str(), GENERIC_READ, 0, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
             return std::function<void()>([held] { CloseHandle(held); });
         }},
#endif
    };
    for (const Blocker& blocker : blockers) {
        SCOPED_TRACE(blocker.what);
        const std::string before = "[s]\nk=99999\n";
        writeBytes(at("f.ini"), before);
        std::function<void()> lift = blocker.block();
        EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "Nothing");
        lift();
        std::string reason;
        EXPECT_TRUE(writeFails(at("f.ini"), "5", &reason));
        EXPECT_EQ(reason.rfind("left as it was: it could not be read before (", 0), 0u) << reason;
        EXPECT_EQ(readBytes(at("f.ini")), before);

        char error[128] = "";
        EXPECT_TRUE(iniWrite(at("f.ini").c_str(), "s", "j", "1", error, sizeof error)) << error;
        EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "99999");
        EXPECT_FALSE(writeFails(at("f.ini"), "5", &reason)) << reason;
        EXPECT_EQ(readBytes(at("f.ini")), "[s]\nk=5\nj=1\n");
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"f.ini"});
    }
}

// The file could be written in place, but the rename needs the folder: writing in
// place could leave a torn file, so the write fails and the file stays whole.
TEST_F(IniHostile, FolderThatCannotBeWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "file modes are POSIX's";
#else
    std::filesystem::create_directory(at("locked"));
    writeBytes(at("locked/f.ini"), "[s]\nk=1\n");
    std::filesystem::permissions(at("locked/f.ini"), std::filesystem::perms(0666));
    std::filesystem::permissions(at("locked"), std::filesystem::perms(0555));
    int code = runUnprivileged([&] {
        std::string reason;
        if (!writeFails(at("locked/f.ini"), "2", &reason)) return 1;
        if (reason != std::strerror(EACCES)) return 2;
        // Nor can a folder be made inside it.
        return writeFails(at("locked/sub/f.ini"), "2", &reason) ? 0 : 3;
    });
    if (code == 99) GTEST_SKIP() << "cannot drop root's privileges here";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(at("locked/f.ini")), "[s]\nk=1\n");
    EXPECT_EQ(namesIn(at("locked")), std::vector<std::string>{"f.ini"});
#endif
}

// Writes killed at random points, most of them while the temporary file is being
// written and flushed: the file is always the old one or a new one, and whatever
// the killed writes left beside it blocks nothing and is gone after the next.
TEST_F(IniHostile, WritesKilledAtAnyPoint) {
#ifdef _WIN32
    GTEST_SKIP() << "needs fork and kill";
#else
    const std::string before = "; mine\n[s]\nk=0\n";
    writeBytes(at("f.ini"), before);
    std::mt19937 random(20030410);
    for (int round = 0; round < 30; ++round) {
        pid_t child = fork();
        if (child == 0) {
            char error[128];
            for (int i = 0;; ++i)
                iniWrite(at("f.ini").c_str(), "s", "k", i % 2 ? "1111111111" : "2", error,
                         sizeof error);
        }
        usleep(static_cast<useconds_t>(random() % 4000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::string now = readBytes(at("f.ini"));
        EXPECT_TRUE(now == before || now == "; mine\n[s]\nk=2\n" ||
                    now == "; mine\n[s]\nk=1111111111\n")
            << testing::PrintToString(now);
    }
    char error[128];
    ASSERT_TRUE(iniWrite(at("f.ini").c_str(), "s", "k", "3", error, sizeof error)) << error;
    EXPECT_EQ(readBytes(at("f.ini")), "; mine\n[s]\nk=3\n");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"f.ini"});
#endif
}

// A write that fails while writing (here: the file size limit) leaves the old
// file and nothing beside it.
TEST_F(IniHostile, WriteThatFailsHalfwayLeavesNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a POSIX file size limit";
#else
    writeBytes(at("f.ini"), "[s]\nk=1\n");
    std::string value(5000, '7');
    int code = runUnprivileged([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
        std::string reason;
        if (!writeFails(at("f.ini"), value.c_str(), &reason)) return 2;
        return reason == std::strerror(EFBIG) ? 0 : 3;
    });
    if (code == 99) GTEST_SKIP() << "cannot drop root's privileges here";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(at("f.ini")), "[s]\nk=1\n");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"f.ini"});
#endif
}

// What a killed write leaves (a temporary file beside the untouched one) is not
// read, blocks nothing and is removed by the next write; a folder of that name or
// a file of another name is left alone.
TEST_F(IniHostile, LeftoversOfKilledWrites) {
    writeBytes(at("f.ini"), "[s]\nk=1\n");
    writeBytes(at("f.ini.tmp-Ab3dE9"), "[s]\nk=2\n");
    writeBytes(at("f.ini.tmp-half"), "[s]\nk=");
    std::filesystem::create_directories(pathOf(at("f.ini.tmp-Zz0000/inside")));
    EXPECT_EQ(readValue(at("f.ini"), "s", "k"), "1");
    char error[128];
    ASSERT_TRUE(iniWrite(at("f.ini").c_str(), "s", "k", "3", error, sizeof error)) << error;
    EXPECT_EQ(readBytes(at("f.ini")), "[s]\nk=3\n");
    EXPECT_EQ(namesIn(dir),
              (std::vector<std::string>{"f.ini", "f.ini.tmp-Zz0000", "f.ini.tmp-half"}));
}

// Whatever holds the name the old writer used for its temporary file, a folder
// that cannot be removed included, saves go on.
TEST_F(IniHostile, TemporaryNameTakenByAFolder) {
    writeBytes(at("f.ini"), "[s]\nk=1\n");
    std::filesystem::create_directories(pathOf(at("f.ini.tmp/inside")));
    char error[128];
    ASSERT_TRUE(iniWrite(at("f.ini").c_str(), "s", "k", "2", error, sizeof error)) << error;
    EXPECT_EQ(readBytes(at("f.ini")), "[s]\nk=2\n");
    EXPECT_TRUE(std::filesystem::is_directory(pathOf(at("f.ini.tmp/inside"))));
}

#ifdef _WIN32
// Another program holding the file open. Sharing nothing, it cannot be read: the
// write fails and says so. Sharing more, Windows and Wine differ on whether the
// replace may go on (Windows allows it with deletion shared; Wine, oddly, with
// reading shared only), so only the truth of the outcome is checked. Nothing is
// ever left beside the file.
TEST_F(IniHostile, FileHeldOpenByAnotherHandle) {
    struct Case {
        DWORD share;
        bool mustFail;
    };
    for (Case c : {Case{0, true}, Case{FILE_SHARE_READ, false},
                   Case{FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, false}}) {
        writeBytes(at("f.ini"), "[s]\nk=1\n");
        HANDLE held = CreateFileW(pathOf(at("f.ini")).c_str(), GENERIC_READ, c.share, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        char error[128] = "";
        bool ok = iniWrite(at("f.ini").c_str(), "s", "k", "2", error, sizeof error);
        CloseHandle(held);
        if (c.mustFail) {
            EXPECT_FALSE(ok) << c.share;
        }
        if (!ok) {
            EXPECT_STRNE(error, "") << c.share;
        }
        EXPECT_EQ(readBytes(at("f.ini")), ok ? "[s]\nk=2\n" : "[s]\nk=1\n") << c.share;
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"f.ini"}) << c.share;
    }
}

// The reason for a failed write is the system's own words as UTF-8, in whatever
// language it speaks: ctest runs this once more with Wine speaking Japanese.
TEST_F(IniHostile, ReasonsInTheSystemsLanguage) {
    writeBytes(at("f.ini"), "[s]\nk=1\n");
    HANDLE held = CreateFileW(pathOf(at("f.ini")).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    char error[256] = "";
    EXPECT_FALSE(iniWrite(at("f.ini").c_str(), "s", "k", "2", error, sizeof error));
    CloseHandle(held);

    wchar_t words[256];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             ERROR_SHARING_VIOLATION, 0, words, 256, nullptr);
    ASSERT_GT(n, 0u);
    std::wstring expected(words, n);
    while (!expected.empty() && (expected.back() == L'\r' || expected.back() == L'\n'))
        expected.pop_back();
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, error, -1, nullptr, 0);
    ASSERT_GT(length, 0) << "not UTF-8: " << error;
    std::wstring got(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, error, -1, got.data(), length);
    got.pop_back();
    EXPECT_TRUE(got == expected) << error;
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE) {
        EXPECT_TRUE(std::any_of(error, error + std::strlen(error), [](char c) { return c < 0; }))
            << error;
    }
}
#endif

} // namespace
