// Browser backend: boxes, sound, the single-instance guard, paths and the records.
//
// Implements: moduleInstance, messageBox, beep, takeInstanceGuard,
// releaseInstanceGuard, programPath, pathSeparator, readProfileString,
// writeProfileString.
// How: a box is an HTML dialog shown modally by the page while the backend runs its
// own loop (paints and ticks go on, the window's input is dropped) until a button
// answers: Return is the default button, Esc is No (or OK). The beep is a short tone
// through WebAudio. The guard is a Web Lock of the guard's name, held until released
// or the page goes (a BroadcastChannel handshake where a page has no Web Locks). The
// records file lives in the page's memory file system under /records, its bytes
// kept in IndexedDB: read before the core starts, and each write of the file is one
// awaited IndexedDB transaction with a time budget; a write counts only once
// IndexedDB has it, and a failed one puts the file back as IndexedDB holds it.
// Cannot: sound before the first key or click (browsers keep audio off until then),
// or keep records where the browser keeps no IndexedDB, or where the stored file
// could not be read (then writes fail, saying so, and the page tells the player).
// Depends on: emscripten (Asyncify, FS), src/platform/ini, the page scripts (boxes:
// kelmora-input.js; guard and records: kelmora-store.js; the rest: kelmora-page.js).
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
    return await kelmoraStore.takeGuard(UTF8ToString(name));
});
EM_JS(void, pageReleaseLock, (), { kelmoraStore.releaseGuard(); });
EM_JS(int, pageProgramPath, (char* buffer, int capacity), {
    const path = kelmoraPage.programPath();
    if (lengthBytesUTF8(path) + 1 > capacity) return 0;
    stringToUTF8(path, buffer, capacity);
    return lengthBytesUTF8(path);
});
// After the INI code's write (iniFailure: why it failed, or empty): empty once
// IndexedDB has the file, else the reason (ASCII).
EM_ASYNC_JS(void, pageSaveRecords, (const char* iniFailure, char* reason, int capacity), {
    const failure = await kelmoraStore.save(UTF8ToString(iniFailure));
    stringToUTF8(failure.replace(/[^\x20-\x7e]/g, "?"), reason, capacity);
});
// clang-format on

std::string recordsPath(const char* fileName) {
    return std::string(recordsFolder) + (fileName ? fileName : "");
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
    char iniFailure[256] = {};
    char reason[256] = {};
    if (!iniWrite(path.c_str(), section, key, value, iniFailure, int(sizeof iniFailure)) &&
        !iniFailure[0])
        std::snprintf(iniFailure, sizeof iniFailure, "not written");
    pageSaveRecords(iniFailure, reason, int(sizeof reason));
    if (!reason[0]) return true;
    std::fprintf(stderr, "%s: %s\n", path.c_str(), reason);
    if (failure && failureCapacity > 0)
        std::snprintf(failure, size_t(failureCapacity), "%s: %s", path.c_str(), reason);
    return false;
}
