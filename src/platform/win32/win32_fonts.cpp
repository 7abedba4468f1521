// Win32 backend: which installed face stands for the face the game asks for.
//
// Implements: win32FaceFor and win32FaceInstalled (win32_testing.h), used by
// createFont (win32_paint.cpp).
// How: the game names its faces "MSゴシック" and "MS明朝", spellings no Windows
// registers (it has "ＭＳ ゴシック" and "ＭＳ 明朝", full-width letters and a space,
// or "MS Gothic" and "MS Mincho" in English). Each is mapped to the first face of its
// kind the system enumerates (EnumFontFamiliesExW): MS Mincho, then Yu Mincho (not on
// every Windows 10 and 11: both come with the Japanese supplemental fonts), then the
// Gothic faces; MS Gothic, then Yu Gothic and Meiryo, which every Windows 10 and 11
// has. So a Japanese text never falls to a face without kana and kanji. Any other
// face is passed on as asked.
// Cannot: make Mincho where the system has none; then the score lines are Gothic.
// Depends on: GDI32.
#include <platform/win32/win32_internal.h>
#include <platform/win32/win32_testing.h>

#include <cwchar>
#include <iterator>

namespace {

// The faces tried, in order, each by its Japanese and its English name.
const wchar_t* const gothicFaces[] = {L"ＭＳ ゴシック", L"MS Gothic", L"游ゴシック",
                                      L"Yu Gothic",     L"メイリオ",  L"Meiryo"};
const wchar_t* const minchoFaces[] = {L"ＭＳ 明朝",     L"MS Mincho", L"游明朝",     L"Yu Mincho",
                                      L"ＭＳ ゴシック", L"MS Gothic", L"游ゴシック", L"Yu Gothic",
                                      L"メイリオ",      L"Meiryo"};

struct FaceKind {
    const wchar_t* spellings[3]; // what a caller may ask for
    const wchar_t* const* tried;
    size_t triedCount;
};

const FaceKind faceKinds[] = {
    {{L"MSゴシック", L"ＭＳ ゴシック", L"MS Gothic"}, gothicFaces, std::size(gothicFaces)},
    {{L"MS明朝", L"ＭＳ 明朝", L"MS Mincho"}, minchoFaces, std::size(minchoFaces)},
};

int CALLBACK noteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0; // one is enough
}

} // namespace

bool win32FaceInstalled(const std::wstring& face) {
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, noteFace, reinterpret_cast<LPARAM>(&found), 0);
    DeleteDC(dc);
    return found;
}

std::wstring win32FaceFor(const std::wstring& asked, bool (*installed)(const std::wstring&)) {
    for (const FaceKind& kind : faceKinds) {
        bool isKind = false;
        for (const wchar_t* spelling : kind.spellings)
            isKind = isKind || asked == spelling;
        if (!isKind) continue;
        for (size_t i = 0; i < kind.triedCount; ++i)
            if (installed(kind.tried[i])) return kind.tried[i];
        break; // none installed: the font mapper chooses
    }
    return asked;
}
