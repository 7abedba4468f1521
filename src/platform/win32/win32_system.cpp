// Win32 backend: boxes, sound, the single-instance guard, paths, the records file and
// the conversion of texts.
//
// Implements: moduleInstance, messageBox, beep, takeInstanceGuard,
// releaseInstanceGuard, programPath, pathSeparator, readProfileString,
// writeProfileString.
// How: MessageBoxW (the system's modal loop), MessageBeep(MB_ICONHAND), a named mutex,
// GetModuleFileNameW. The records file lives next to the .exe when that folder can be
// written (a portable copy keeps its records with it), otherwise in
// %APPDATA%\KelmoraTyping; decided once at start-up by making and deleting a file
// there. The copy the installer put in place (its folder is the registry value
// HKCU\Software\KelmoraTyping InstallFolder) always keeps them in %APPDATA%, so that
// uninstalling leaves them. The portable INI code reads and writes it (paths handed
// over as UTF-8), atomically. A failed write, like any problem the backend reports
// (reportProblem), goes to the debugger's output (OutputDebugStringW) and to standard
// error when one is attached, never to a box.
// Cannot: name a program path in CP932 when it holds characters CP932 lacks (they
// become '?').
// Depends on: USER32, KERNEL32, ADVAPI32 (the registry), SHELL32 and OLE32 (the
// application data folder), src/platform/ini.
#include <platform/ini/ini.h>
#include <platform/win32/win32_internal.h>
#include <platform/win32/win32_testing.h>

#include <shlobj.h>

#include <cstdio>
#include <cstring>

namespace {

std::wstring programFile() {
    std::wstring path(1024, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0 || length >= path.size()) return {};
    path.resize(length);
    return path;
}

// Whether a file can be made in folder: a unique one, deleted when its handle closes.
bool folderWritable(const std::wstring& folder) {
    wchar_t name[64];
    std::swprintf(name, 64, L"\\.kelmora-%lu-%lu.tmp", GetCurrentProcessId(), GetTickCount());
    HANDLE file = CreateFileW(
        (folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

std::wstring appDataFolder() {
    PWSTR roaming = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming)))
        folder = std::wstring(roaming) + L"\\KelmoraTyping";
    CoTaskMemFree(roaming);
    return folder;
}

// The folder the installer put the game in, without a final backslash; empty for a
// copy that was not installed.
std::wstring installFolder() {
    wchar_t value[1024];
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\KelmoraTyping", L"InstallFolder", RRF_RT_REG_SZ,
                     nullptr, value, &size) != ERROR_SUCCESS)
        return {};
    std::wstring folder = value;
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return folder;
}

bool samePath(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()),
                                              TRUE) == CSTR_EQUAL;
}

std::wstring recordsFile(const char* fileName) {
    return recordsFolder() + L"\\" + widen(fileName ? fileName : "", 932);
}

// Standard error when the program has one: a console takes UTF-16, a pipe or file UTF-8.
void toStandardError(const std::wstring& line) {
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (!error || error == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(error, &mode)) {
        WriteConsoleW(error, line.c_str(), DWORD(line.size()), &written, nullptr);
        return;
    }
    std::string bytes = narrow(line, CP_UTF8);
    WriteFile(error, bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

} // namespace

std::wstring widen(const char* text, UINT codePage) {
    if (!text || !*text) return {};
    int length = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, wide.data(), length);
    wide.resize(size_t(length) - 1);
    return wide;
}

std::string narrow(const std::wstring& text, UINT codePage) {
    if (text.empty()) return {};
    int length = WideCharToMultiByte(codePage, 0, text.c_str(), int(text.size()), nullptr, 0,
                                     nullptr, nullptr);
    if (length <= 0) return {};
    std::string bytes(size_t(length), '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), int(text.size()), bytes.data(), length, nullptr,
                        nullptr);
    return bytes;
}

const std::wstring& recordsFolder() {
    if (!win32State.recordsDecided) {
        win32State.recordsDecided = true;
        std::wstring program = programFile();
        size_t slash = program.find_last_of(L"\\/");
        std::wstring beside = slash == std::wstring::npos ? L"." : program.substr(0, slash);
        bool installed = samePath(installFolder(), beside);
        std::wstring roaming =
            !installed && folderWritable(beside) ? std::wstring() : appDataFolder();
        // Without an application data folder the write beside the .exe fails, and says so.
        win32State.recordsFolder = roaming.empty() ? beside : roaming;
    }
    return win32State.recordsFolder;
}

void reportProblem(const std::wstring& line) {
    OutputDebugStringW((line + L"\n").c_str());
    toStandardError(line + L"\n");
}

std::wstring systemWords(DWORD code) {
    if (code == 0) return L"the system gave no reason";
    wchar_t* text = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words(text ? text : L"", n);
    if (text) LocalFree(text);
    while (!words.empty() &&
           (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' '))
        words.pop_back();
    return words + L" (error " + std::to_wstring(code) + L")";
}

Instance moduleInstance() {
    if (!win32State.instance) win32State.instance = GetModuleHandleW(nullptr);
    return reinterpret_cast<Instance>(win32State.instance);
}

int messageBox(Window owner, const char* text, const char* caption, uint32_t style) {
    std::wstring wideText = widen(text, 932);
    std::wstring wideCaption = widen(caption, 932);
    HWND parent = windowExists(owner) ? hwndOf(owner) : nullptr;
    return MessageBoxW(parent, wideText.c_str(), wideCaption.c_str(), style);
}

void beep() {
    MessageBeep(MB_ICONHAND);
}

InstanceGuard takeInstanceGuard(const char* name, bool* alreadyExists) {
    std::wstring wide = widen(name, 932);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, wide.c_str());
    *alreadyExists = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
    return reinterpret_cast<InstanceGuard>(mutex);
}

void releaseInstanceGuard(InstanceGuard guard) {
    if (guard) CloseHandle(reinterpret_cast<HANDLE>(guard));
}

int programPath(char* buffer, int capacity) {
    std::string path = narrow(programFile(), 932);
    if (path.empty() || int(path.size()) + 1 > capacity) return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return int(path.size());
}

char pathSeparator() {
    return '\\';
}

std::wstring win32RecordsPath(const char* fileName) {
    return recordsFile(fileName);
}

void readProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                       int capacity, const char* fileName) {
    std::string path = narrow(recordsFile(fileName), CP_UTF8);
    iniRead(path.c_str(), section, key, fallback, buffer, capacity);
}

bool writeProfileString(const char* section, const char* key, const char* value,
                        const char* fileName, char* failure, int failureCapacity) {
    CreateDirectoryW(recordsFolder().c_str(), nullptr); // iniWrite reports it if it failed
    std::wstring file = recordsFile(fileName);
    char error[256] = {};
    if (iniWrite(narrow(file, CP_UTF8).c_str(), section, key, value, error, int(sizeof error)))
        return true;
    std::wstring line = file + L": " + widen(error, CP_UTF8);
    reportProblem(line);
    if (failure && failureCapacity > 0)
        std::snprintf(failure, size_t(failureCapacity), "%s", narrow(line, 932).c_str());
    return false;
}
