// The faces the Win32 backend gives the game's face names, under Wine: the choice
// for a table of installed faces, then on the system itself, whose prefix (made by
// tools/wine-prefix.sh) has the names Windows registers, not the game's spellings.
// A plain program (no test framework): prints each failed case, exits 1 on any.
#include <platform/win32/win32_testing.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

std::set<std::wstring> installedNow;

bool inTable(const std::wstring& face) {
    return installedNow.count(face) > 0;
}

int failures = 0;

// UTF-8, which a pipe or a log shows whatever the console's code page.
std::string utf8(const std::wstring& text) {
    char bytes[256] = {};
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes, sizeof bytes - 1, nullptr, nullptr);
    return bytes;
}

void expectFace(const std::wstring& got, const std::wstring& expected, const char* what) {
    if (got == expected) return;
    std::printf("FAIL: %s: got \"%s\", expected \"%s\"\n", what, utf8(got).c_str(),
                utf8(expected).c_str());
    ++failures;
}

// The face a font made by the backend has once selected.
std::wstring selectedFace(const char* face) {
    Font font = createFont(20, 0, 100, 128, face); // SHIFTJIS_CHARSET
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
    wchar_t name[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, name);
    SelectObject(dc, previous);
    DeleteDC(dc);
    deleteFont(font);
    return name;
}

} // namespace

int main() {
    const std::wstring msGothic = L"ＭＳ ゴシック", msMincho = L"ＭＳ 明朝";
    const std::wstring gameGothic = L"MSゴシック", gameMincho = L"MS明朝";
    struct {
        const char* what;
        std::set<std::wstring> installed;
        std::wstring asked, expected;
    } cases[] = {
        {"Japanese Windows, Gothic", {msGothic, msMincho, L"Yu Gothic"}, gameGothic, msGothic},
        {"Japanese Windows, Mincho", {msGothic, msMincho, L"Yu Mincho"}, gameMincho, msMincho},
        {"English names only, Gothic", {L"MS Gothic", L"MS Mincho"}, gameGothic, L"MS Gothic"},
        {"English names only, Mincho", {L"MS Gothic", L"MS Mincho"}, gameMincho, L"MS Mincho"},
        {"the registered name asked for", {msMincho}, msMincho, msMincho},
        {"no MS Mincho: Yu Mincho", {msGothic, L"Yu Mincho"}, gameMincho, L"Yu Mincho"},
        {"no Mincho at all: MS Gothic", {msGothic, L"Yu Gothic"}, gameMincho, msGothic},
        {"no Mincho, no MS Gothic: Yu Gothic", {L"Yu Gothic", L"Meiryo"}, gameMincho, L"Yu Gothic"},
        {"no MS Gothic: Yu Gothic", {L"Yu Gothic", L"Meiryo"}, gameGothic, L"Yu Gothic"},
        {"only Meiryo", {L"Meiryo", L"Arial"}, gameGothic, L"Meiryo"},
        {"nothing Japanese: left to the font mapper", {L"Arial"}, gameMincho, gameMincho},
        {"another face: as asked", {msGothic, L"Arial"}, L"Arial", L"Arial"},
        {"an unknown face: as asked", {msGothic}, L"Marlett", L"Marlett"},
    };
    for (const auto& c : cases) {
        installedNow = c.installed;
        expectFace(win32FaceFor(c.asked, inTable), c.expected, c.what);
    }

    // This system: the game's spellings are no face, the registered names are.
    if (win32FaceInstalled(gameGothic) || win32FaceInstalled(gameMincho)) {
        std::printf("FAIL: the prefix maps the game's own spellings; it should not\n");
        ++failures;
    }
    if (!win32FaceInstalled(msGothic) || !win32FaceInstalled(msMincho)) {
        std::printf("FAIL: the prefix has no \"ＭＳ ゴシック\" or \"ＭＳ 明朝\" "
                    "(tools/wine-prefix.sh maps them)\n");
        ++failures;
    }
    expectFace(selectedFace("\x82\x6c\x82\x72 \x96\xbe\x92\xa9"), msMincho,
               "full-width MS Mincho in CP932 as selected");
    expectFace(selectedFace("MS\x96\xbe\x92\xa9"), msMincho, "the game's MS明朝 as selected");
    expectFace(selectedFace("MS\x83\x53\x83\x56\x83\x62\x83\x4e"), msGothic,
               "the game's MSゴシック as selected");
    return failures ? 1 : 0;
}
