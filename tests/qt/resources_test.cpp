// Fonts, text, pictures, the records file's place and the single-instance lock on
// the Qt backend.
#include "qt_fixture.h"

#include <platform/qt/qt_internal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QResource>
#include <QTemporaryDir>

#include <algorithm>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* gothic = "MS\x83\x53\x83\x56\x83\x62\x83\x4e"; // "MSゴシック" in CP932
constexpr const char* mincho = "MS\x96\xbe\x92\xa9";                 // "MS明朝"

// Sets an environment variable for one test.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const QString& value) : name_(name), old_(qgetenv(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv() { qputenv(name_, old_); }

  private:
    const char* name_;
    QByteArray old_;
};

bool redOrNearly(QColor c) {
    return c.red() > 128 && c.green() < 100 && c.blue() < 100;
}

} // namespace

// The game's five fonts: a Japanese face, the cell height asked for, the average
// width asked for, and bold from weight 600.
TEST(Fonts, ResolveToAJapaneseFaceWithTheCellHeightAskedFor) {
    struct Case {
        int height, width, weight;
        const char* face;
    };
    const Case cases[] = {
        {20, 0, 100, mincho}, {25, 10, 100, gothic}, {20, 0, 600, gothic},
        {30, 0, 100, gothic}, {40, 0, 100, gothic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Font font = createFont(c.height, c.width, c.weight, 128, c.face);
        QFont qfont = qtFont(font);
        QFontInfo info(qfont);
        EXPECT_TRUE(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Japanese))
            << qPrintable(info.family());
        QFontMetrics metrics(qfont);
        int cell = metrics.ascent() + metrics.descent();
        EXPECT_LE(cell, c.height);
        EXPECT_GE(cell, c.height - 1);
        EXPECT_EQ(info.bold(), c.weight >= 600);
        if (c.width > 0) {
            double average = metrics.horizontalAdvance(QString(20, u'M')) / 20.0;
            EXPECT_NEAR(average, c.width, 1.0);
        }
        deleteFont(font);
    }
}

// Text starts a line per '\n', stays inside its rectangle, and centres on request.
TEST_F(QtWindowTest, TextBreaksAtLineFeedsAndIsClippedToItsRectangle) {
    static Font font = nullptr;
    static uint32_t flags = 0;
    static const char* text = nullptr;
    font = createFont(25, 0, 100, 128, gothic);
    handler = [](Window w, uint32_t message, uintptr_t wp, intptr_t lp) -> int32_t {
        if (message != MsgPaint) return defaultWindowProc(w, message, wp, lp);
        Rect rc{};
        PaintDc dc = beginPaint(w, &rc);
        copySurface(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, nullptr, 0, 0);
        selectFont(dc, font);
        setTextColour(dc, makeColour(255, 0, 0));
        int mode = setTransparentMode(dc);
        drawText(dc, text, Rect{100, 100, 300, 150}, flags);
        restoreMode(dc, mode);
        endPaint(w, dc);
        return 0;
    };
    auto redIn = [](int left, int top, int right, int bottom) {
        int found = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                found += redOrNearly(pixel(x, y));
        return found;
    };
    auto paint = [this] {
        invalidate(window, nullptr, false);
        ASSERT_TRUE(runUntil([] { return qtPendingRegion().isEmpty(); }));
    };

    text = "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\nMMMM\nMMMM";
    flags = DrawLeft;
    paint();
    EXPECT_GT(redIn(100, 100, 300, 125), 200); // first line, cut at the right edge
    EXPECT_GT(redIn(100, 125, 150, 150), 50);  // second line
    EXPECT_EQ(redIn(0, 0, 634, 100) + redIn(0, 150, 634, 434) + redIn(0, 100, 100, 150) +
                  redIn(300, 100, 634, 150),
              0);

    text = "MM";
    flags = DrawCenter;
    paint();
    EXPECT_EQ(redIn(100, 100, 180, 150), 0);
    EXPECT_EQ(redIn(220, 100, 300, 150), 0);
    EXPECT_GT(redIn(180, 100, 220, 125), 50);
    deleteFont(font);
}

// The pictures are embedded at 640 by 480; an unknown name is null, and copying from
// null gives black.
TEST_F(QtWindowTest, PicturesLoadAt640By480AndAMissingOneCopiesBlack) {
    for (const char* name : {"TOP", "GAME", "HISCORE"}) {
        Surface picture = loadPicture(moduleInstance(), name);
        ASSERT_NE(picture, nullptr) << name;
        releasePicture(picture);
    }
    static Surface top = nullptr;
    static Surface missing = nullptr;
    top = loadPicture(moduleInstance(), "TOP");
    missing = loadPicture(moduleInstance(), "NOPE");
    EXPECT_EQ(missing, nullptr);
    handler = [](Window w, uint32_t message, uintptr_t wp, intptr_t lp) -> int32_t {
        if (message != MsgPaint) return defaultWindowProc(w, message, wp, lp);
        Rect rc{};
        PaintDc dc = beginPaint(w, &rc);
        copySurface(dc, 0, 0, 640, 480, top, 0, 0);
        copySurface(dc, 0, 0, 50, 50, missing, 0, 0);
        endPaint(w, dc);
        return 0;
    };
    invalidate(window, nullptr, false);
    ASSERT_TRUE(runUntil([] { return qtPendingRegion().isEmpty(); }));
    QImage expected(":/res/top.bmp");
    ASSERT_EQ(expected.size(), QSize(640, 480));
    for (QPoint p : {QPoint(60, 60), QPoint(320, 240), QPoint(633, 433)})
        EXPECT_EQ(pixel(p.x(), p.y()), QColor(expected.pixel(p)));
    EXPECT_EQ(pixel(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(pixel(49, 49), QColor(0, 0, 0));
    releasePicture(top);
}

// A denser screen copies from the denser drawing of the same picture: the least
// dense one at least as dense as the screen, or the densest; the 640 by 480 one at 1.
TEST(Pictures, TheDrawingMatchingTheScreensPixelRatioIsChosen) {
    struct Case {
        qreal ratio, scale;
    };
    const Case cases[] = {{1, 1}, {1.25, 1.5}, {1.5, 1.5}, {1.75, 2}, {2, 2}, {3, 2}};
    for (const char* name : {"TOP", "GAME", "HISCORE"}) {
        Surface picture = loadPicture(moduleInstance(), name);
        ASSERT_NE(picture, nullptr);
        QImage plain(QString(":/res/%1.bmp").arg(QString(name).toLower()));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << name << " at " << c.ratio);
            qreal scale = 0;
            const QImage& drawing = qtPictureForRatio(picture, c.ratio, &scale);
            EXPECT_EQ(scale, c.scale);
            EXPECT_EQ(drawing.size(), QSize(640, 480) * c.scale);
            // The same picture: its average over each 40-pixel cell matches the plain one's.
            QImage small = drawing.scaled(16, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QImage plainSmall =
                plain.scaled(16, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            int far = 0;
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x) {
                    QColor a = small.pixelColor(x, y), b = plainSmall.pixelColor(x, y);
                    if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                            std::abs(a.blue() - b.blue()) >
                        24)
                        ++far;
                }
            EXPECT_EQ(far, 0);
        }
        releasePicture(picture);
    }
}

// At ratio 1 the 640 by 480 picture is drawn from its raw pixels where the program
// keeps them (no private copy), and they are the BMP's, every one.
TEST(Pictures, ThePlainDrawingIsTheBmpReadInPlaceFromTheProgram) {
    for (const char* name : {"TOP", "GAME", "HISCORE"}) {
        SCOPED_TRACE(name);
        QString base = QString(name).toLower();
        Surface picture = loadPicture(moduleInstance(), name);
        ASSERT_NE(picture, nullptr);
        qreal scale = 0;
        const QImage& drawing = qtPictureForRatio(picture, 1, &scale);
        QResource raw(":/res/" + base + ".rgb32");
        ASSERT_TRUE(raw.isValid());
        EXPECT_EQ(drawing.constBits(), raw.data());
        EXPECT_EQ(drawing.format(), QImage::Format_RGB32);
        QImage plain = QImage(":/res/" + base + ".bmp").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(drawing.size(), plain.size());
        EXPECT_TRUE(drawing == plain);
        releasePicture(picture);
    }
}

// The window's icon keeps the sizes a window manager shows, and none larger.
TEST(Pictures, TheWindowIconHoldsTheSizesUpTo64Pixels) {
    QList<QSize> sizes = programIcon().availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
}

TEST(Records, FileLivesInTheDataFolderNamedByXdgDataHome) {
    QTemporaryDir home;
    ScopedEnv env("XDG_DATA_HOME", home.path());
    QString path = home.path() + "/kelmora-typing/myscore.ini";
    EXPECT_EQ(qtRecordsPath("myscore.ini"), path);

    char value[16] = {};
    readProfileString("myHiscore", "0", "Nothing", value, sizeof value, "myscore.ini");
    EXPECT_STREQ(value, "Nothing");
    ASSERT_TRUE(writeProfileString("myHiscore", "0", "1234", "myscore.ini", nullptr, 0));
    EXPECT_TRUE(QFileInfo::exists(path));
    readProfileString("myHiscore", "0", "Nothing", value, sizeof value, "myscore.ini");
    EXPECT_STREQ(value, "1234");

    // A file where the folder should be: the write fails with one line naming the file.
    QTemporaryDir blocked;
    ScopedEnv blockedEnv("XDG_DATA_HOME", blocked.path());
    QFile obstacle(blocked.path() + "/kelmora-typing");
    ASSERT_TRUE(obstacle.open(QIODevice::WriteOnly));
    obstacle.close();
    testing::internal::CaptureStderr();
    char failure[512] = {};
    EXPECT_FALSE(writeProfileString("myHiscore", "0", "1", "myscore.ini", failure, sizeof failure));
    std::string error = testing::internal::GetCapturedStderr();
    QByteArray file = QFile::encodeName(blocked.path() + "/kelmora-typing/myscore.ini");
    EXPECT_EQ(error.rfind(file.toStdString() + ": ", 0), 0u) << error;
    EXPECT_EQ(error, std::string(failure) + "\n"); // the same line, for the core's notice
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

// The lock lives in XDG_RUNTIME_DIR; a running holder keeps it however old the lock
// file is; a holder that is gone leaves a lock that the next start takes over.
TEST(InstanceGuard, LockInTheRuntimeFolderRefusesASecondCopyAndRecoversAStaleOne) {
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
    const char* name = "20030410_Orvendel_produce";
    QString lockPath = runtime.path() + "/20030410_Orvendel_produce.lock";
    ASSERT_EQ(qtGuardPath(name), lockPath);

    bool exists = true;
    InstanceGuard first = takeInstanceGuard(name, &exists);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(exists);
    EXPECT_TRUE(QFileInfo::exists(lockPath));

    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                     QFileDevice::FileModificationTime);
    lock.close();
    InstanceGuard second = takeInstanceGuard(name, &exists);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(exists);

    releaseInstanceGuard(first);
    EXPECT_FALSE(QFileInfo::exists(lockPath));

    // A lock written by a process that has ended since.
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(child) + "\nkelmora-typing\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    InstanceGuard third = takeInstanceGuard(name, &exists);
    EXPECT_NE(third, nullptr);
    EXPECT_FALSE(exists);
    releaseInstanceGuard(third);
}

// Without XDG_RUNTIME_DIR the lock goes where Qt would fall back to, a private
// runtime-<user> folder in the temporary folder, made or tightened here with no
// warning; one owned by another user holds no lock of ours.
TEST(InstanceGuard, WithoutTheRuntimeVariableTheFallbackFolderIsUsedQuietly) {
    QTemporaryDir temp;
    ScopedEnv tmpdir("TMPDIR", temp.path());
    ScopedEnv runtime("XDG_RUNTIME_DIR", "");
    static QStringList messages;
    messages.clear();
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    const char* name = "20030410_Orvendel_produce";
    QString folder =
        temp.path() + "/runtime-" + QString::fromLocal8Bit(getpwuid(getuid())->pw_name);
    for (bool loose : {false, true}) {
        SCOPED_TRACE(loose ? "folder left open to others" : "no folder yet");
        if (loose) QFile::setPermissions(folder, QFileDevice::Permissions(0x7755));
        EXPECT_EQ(qtGuardPath(name), folder + "/20030410_Orvendel_produce.lock");
        EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0); // nothing for group, others
        bool exists = true;
        InstanceGuard guard = takeInstanceGuard(name, &exists);
        EXPECT_NE(guard, nullptr);
        EXPECT_FALSE(exists);
        releaseInstanceGuard(guard);
    }
    if (getuid() == 0) { // a folder of someone else's is not used
        ASSERT_EQ(chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        bool exists = true;
        EXPECT_EQ(qtGuardPath(name), QString());
        EXPECT_EQ(takeInstanceGuard(name, &exists), nullptr);
        EXPECT_FALSE(exists);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}
