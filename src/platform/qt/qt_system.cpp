// Qt backend: boxes, sound, the single-instance guard, paths, the records file, and
// the conversion of the core's CP932 texts.
//
// Implements: moduleInstance, messageBox, beep, takeInstanceGuard,
// releaseInstanceGuard, programPath, pathSeparator, readProfileString,
// writeProfileString.
// How: QMessageBox run with exec() (its loop goes on delivering the window's paints
// and ticks, Qt holds off the window's input); the desktop's "dialog-error" sound
// through libcanberra, the X bell when that fails; a QLockFile in the user's runtime
// folder as the system-wide name (a lock left by a killed copy is taken over); the
// records file in the user's data folder, read and written by the portable INI code.
// Cannot: play a sound without a sound server or a sound theme (the bell sounds then).
// Depends on: Qt 6 Widgets, libcanberra (opened at the first beep, not at start: the
// library and its own take a few milliseconds and some memory that most runs never
// need), iconv (glibc), src/platform/ini.
#include <platform/ini/ini.h>
#include <platform/qt/qt_internal.h>
#include <platform/qt/qt_testing.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLockFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <canberra.h>
#include <dlfcn.h>
#include <iconv.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

struct PlatformGuard {
    QLockFile lock;
    explicit PlatformGuard(const QString& path) : lock(path) {}
};

namespace {

// CP932, not SHIFT_JIS: they differ at 0x5C, 0x7E and 0x8160. The two descriptors
// are opened once: every text drawn passes through here.
QByteArray convert(iconv_t cd, const QByteArray& input) {
    if (cd == iconv_t(-1)) return {};
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray output(input.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = size_t(input.size());
    char* out = output.data();
    size_t outLeft = size_t(output.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        ++in; // a byte or character with no counterpart is skipped
        --inLeft;
    }
    output.truncate(int(output.size() - qsizetype(outLeft)));
    return output;
}

// The user's data folder for this program. A relative XDG_DATA_HOME is ignored, as
// the XDG base directory rules say (the records would follow the working directory):
// ~/.local/share then, with the program's own part of the path as Qt makes it.
QString recordsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || QDir::isAbsolutePath(dataHome)) return folder;
    QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QString own = folder.startsWith(generic) ? folder.mid(generic.size()) : QString();
    return QDir::homePath() + "/.local/share" + own;
}

// PulseAudio (or PipeWire's) first; ALSA only when the machine has a sound card, so a
// machine without one is not flooded with ALSA's complaints at every miss.
bool hasSoundCard() {
    QFile cards("/proc/asound/cards");
    if (!cards.open(QIODevice::ReadOnly)) return false;
    QByteArray text = cards.readAll();
    return !text.trimmed().isEmpty() && !text.contains("no soundcards");
}

// libcanberra's functions, looked up once the library is opened.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_set_driver) setDriver = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_play) play = nullptr;
};
Canberra canberra;

template <typename F> bool lookUp(void* library, const char* name, F* function) {
    *function = reinterpret_cast<F>(dlsym(library, name));
    return *function != nullptr;
}

bool openCanberra() {
    void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    Canberra& c = canberra;
    if (lookUp(library, "ca_context_create", &c.create) &&
        lookUp(library, "ca_context_change_props", &c.changeProps) &&
        lookUp(library, "ca_context_set_driver", &c.setDriver) &&
        lookUp(library, "ca_context_open", &c.open) &&
        lookUp(library, "ca_context_destroy", &c.destroy) &&
        lookUp(library, "ca_context_play", &c.play))
        return true;
    dlclose(library);
    return false;
}

ca_context* openSound(const char* driver) {
    ca_context* context = nullptr;
    if (canberra.create(&context) != CA_SUCCESS) return nullptr;
    canberra.changeProps(context, CA_PROP_APPLICATION_NAME, "KelmoraTyping", nullptr);
    if ((!driver || canberra.setDriver(context, driver) == CA_SUCCESS) &&
        canberra.open(context) == CA_SUCCESS)
        return context;
    canberra.destroy(context);
    return nullptr;
}

ca_context* soundContext() {
    if (!qtState.soundTried) {
        qtState.soundTried = true;
        if (!openCanberra()) return nullptr;
        qtState.sound = openSound("pulse");
        if (!qtState.sound && hasSoundCard()) qtState.sound = openSound(nullptr);
    }
    return qtState.sound;
}

} // namespace

QString fromCp932(const char* text) {
    if (!text || !*text) return {};
    static iconv_t decoder = iconv_open("UTF-8", "CP932");
    return QString::fromUtf8(convert(decoder, QByteArray(text)));
}

QByteArray toCp932(const QString& text) {
    static iconv_t encoder = iconv_open("CP932", "UTF-8");
    return convert(encoder, text.toUtf8());
}

Instance moduleInstance() {
    return &qtState.instance;
}

int messageBox(Window owner, const char* text, const char* caption, uint32_t style) {
    if (!qApp) return AnswerNone;
    QWidget* parent = windowExists(owner) ? owner->frame : nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (style & 0xF0) {
    case BoxIconWarning: icon = QMessageBox::Warning; break;
    case BoxIconQuestion: icon = QMessageBox::Question; break;
    case BoxIconInformation: icon = QMessageBox::Information; break;
    default: break;
    }
    bool yesNo = (style & 0x0F) == BoxYesNo;
    QMessageBox box(icon, fromCp932(caption), fromCp932(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok); // Return
    box.setEscapeButton(yesNo ? QMessageBox::No : QMessageBox::Ok);   // Esc
    // As wide as its caption needs, with room for the window manager's buttons, as
    // Windows sizes its boxes.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) * 6 / 5 + 140;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (yesNo) return clicked == box.button(QMessageBox::Yes) ? AnswerYes : AnswerNo;
    return AnswerOk;
}

void beep() {
    ca_context* context = soundContext();
    if (context && canberra.play(context, 0, CA_PROP_EVENT_ID, "dialog-error",
                                 CA_PROP_EVENT_DESCRIPTION, "Miss", nullptr) == CA_SUCCESS)
        return;
    QApplication::beep();
}

// The user's runtime folder. Without XDG_RUNTIME_DIR, the folder Qt falls back to
// (runtime-<user> in the temporary folder, private to the user), made here so Qt's
// warning about the variable is not printed; empty when another user owns it.
QString qtRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const passwd* entry = getpwuid(getuid());
    QString user = entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name)
                                           : QString::number(getuid());
    QString folder = QDir::tempPath() + "/runtime-" + user;
    if (mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) return {};
    struct stat info {};
    if (lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != getuid())
        return {};
    if ((info.st_mode & 0777) != 0700) chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

QString qtGuardPath(const char* name) {
    QString folder = qtRuntimeFolder();
    return folder.isEmpty() ? QString() : folder + "/" + QString::fromLatin1(name) + ".lock";
}

InstanceGuard takeInstanceGuard(const char* name, bool* alreadyExists) {
    *alreadyExists = false;
    QString path = qtGuardPath(name);
    if (path.isEmpty()) return nullptr; // no runtime folder of our own: no guard
    QDir().mkpath(QFileInfo(path).path());
    auto guard = std::make_unique<PlatformGuard>(path);
    guard->lock.setStaleLockTime(0); // stale only when its copy is gone, however old
    if (guard->lock.tryLock(0)) return guard.release();
    if (guard->lock.error() == QLockFile::LockFailedError) *alreadyExists = true;
    return nullptr; // no guard: another copy holds it, or the folder is not writable
}

void releaseInstanceGuard(InstanceGuard guard) {
    delete guard;
}

int programPath(char* buffer, int capacity) {
    QByteArray path = toCp932(QCoreApplication::applicationFilePath());
    if (path.isEmpty() || path.size() + 1 > capacity) return 0;
    std::memcpy(buffer, path.constData(), size_t(path.size()) + 1);
    return int(path.size());
}

char pathSeparator() {
    return '/';
}

QString qtRecordsPath(const char* fileName) {
    return recordsFolder() + "/" + QString::fromLocal8Bit(fileName);
}

void readProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                       int capacity, const char* fileName) {
    QByteArray path = QFile::encodeName(qtRecordsPath(fileName));
    iniRead(path.constData(), section, key, fallback, buffer, capacity);
}

bool writeProfileString(const char* section, const char* key, const char* value,
                        const char* fileName, char* failure, int failureCapacity) {
    QDir().mkpath(recordsFolder()); // iniWrite reports it if this failed
    QString file = qtRecordsPath(fileName);
    QByteArray path = QFile::encodeName(file);
    char error[256] = {};
    if (iniWrite(path.constData(), section, key, value, error, int(sizeof error))) return true;
    std::fprintf(stderr, "%s: %s\n", path.constData(), error);
    if (failure && failureCapacity > 0) {
        QByteArray line = toCp932(file + ": " + QString::fromLocal8Bit(error));
        std::snprintf(failure, size_t(failureCapacity), "%s", line.constData());
    }
    return false;
}
