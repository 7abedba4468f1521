// Browser backend: boxes, sound, the single-instance guard, paths and the records.
//
// Implements: moduleInstance, messageBox, beep, takeInstanceGuard,
// releaseInstanceGuard, programPath, pathSeparator, readProfileString,
// writeProfileString.
// How: a box is an HTML dialog shown modally by the page while the backend runs its
// own loop (paints and ticks go on, the window's input is dropped) until a button
// answers: Return is the default button, Esc is No (or OK). The beep is a short tone
// through WebAudio. The guard is a Web Lock of the guard's name, held until released
// or the page goes. The records file lives in the page's file system under /records,
// kept in IndexedDB: loaded before the core starts, saved after every write, and a
// write counts only once IndexedDB has it.
// Cannot: sound before the first key or click (browsers keep audio off until then),
// or keep records where the browser keeps no IndexedDB (then writes fail, saying so).
// Depends on: emscripten (Asyncify, IDBFS), src/platform/ini, the page scripts
// (boxes: kelmora-input.js; the rest: kelmora-page.js).
#include <platform/ini/ini.h>
#include <platform/web/web_internal.h>

#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <string>

struct PlatformGuard {};

namespace {

PlatformGuard theGuard;
const char* const recordsFolder = "/records/";

// clang-format off
EM_JS(int, pageOpenBox, (const char* text, const char* caption, int style), {
    return kelmoraPage.openBox(kelmoraPage.decode(HEAPU8, text), kelmoraPage.decode(HEAPU8, caption), style);
});
EM_JS(void, pageCloseBox, (int box), { kelmoraPage.closeBox(box); });
EM_JS(void, pageBeep, (), { kelmoraPage.beep(); });
EM_ASYNC_JS(int, pageTakeLock, (const char* name), {
    return await kelmoraPage.takeLock(UTF8ToString(name));
});
EM_JS(void, pageReleaseLock, (), { kelmoraPage.releaseLock(); });
EM_JS(int, pageProgramPath, (char* buffer, int capacity), {
    const path = kelmoraPage.programPath();
    if (lengthBytesUTF8(path) + 1 > capacity) return 0;
    stringToUTF8(path, buffer, capacity);
    return lengthBytesUTF8(path);
});
// Empty when IndexedDB took the records, else the reason (ASCII).
EM_ASYNC_JS(void, pageSaveRecords, (char* reason, int capacity), {
    const failure = await kelmoraPage.saveRecords();
    stringToUTF8(failure.replace(/[^\x20-\x7e]/g, "?"), reason, capacity);
});
// clang-format on

std::string recordsPath(const char* fileName) {
    return std::string(recordsFolder) + (fileName ? fileName : "");
}

// The file's bytes, or nothing with *existed false.
std::string readWhole(const std::string& path, bool* existed) {
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    *existed = file != nullptr;
    if (!file) return bytes;
    char block[512];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, got);
    std::fclose(file);
    return bytes;
}

void putBack(const std::string& path, bool existed, const std::string& bytes) {
    if (!existed) {
        std::remove(path.c_str());
        return;
    }
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

} // namespace

Instance moduleInstance() {
    return &web.instance;
}

int messageBox(Window, const char* text, const char* caption, uint32_t style) {
    int box = pageOpenBox(text ? text : "", caption ? caption : "", int(style));
    if (!box) return AnswerNone;
    ++web.boxDepth;
    int answer = runLoop(box);
    --web.boxDepth;
    pageCloseBox(box);
    return answer;
}

void beep() {
    pageBeep();
}

InstanceGuard takeInstanceGuard(const char* name, bool* alreadyExists) {
    *alreadyExists = false;
    int taken = pageTakeLock(name ? name : "");
    if (taken == 2) *alreadyExists = true;
    if (taken != 1) return nullptr;
    web.guardHeld = true;
    return &theGuard;
}

void releaseInstanceGuard(InstanceGuard guard) {
    if (guard != &theGuard || !web.guardHeld) return;
    web.guardHeld = false;
    pageReleaseLock();
}

int programPath(char* buffer, int capacity) {
    return capacity > 0 ? pageProgramPath(buffer, capacity) : 0;
}

char pathSeparator() {
    return '/';
}

void readProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                       int capacity, const char* fileName) {
    iniRead(recordsPath(fileName).c_str(), section, key, fallback, buffer, capacity);
}

bool writeProfileString(const char* section, const char* key, const char* value,
                        const char* fileName, char* failure, int failureCapacity) {
    std::string path = recordsPath(fileName);
    bool existed = false;
    std::string before = readWhole(path, &existed);
    char reason[256] = {};
    bool written = iniWrite(path.c_str(), section, key, value, reason, int(sizeof reason));
    if (written) {
        pageSaveRecords(reason, int(sizeof reason));
        written = reason[0] == '\0';
        if (!written) putBack(path, existed, before); // IndexedDB still has the old file
    }
    if (written) return true;
    std::fprintf(stderr, "%s: %s\n", path.c_str(), reason);
    if (failure && failureCapacity > 0)
        std::snprintf(failure, size_t(failureCapacity), "%s: %s", path.c_str(), reason);
    return false;
}
