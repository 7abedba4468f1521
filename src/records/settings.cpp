// The player's settings, in a section of their own in the records file: today one,
// whether every common romaji spelling is accepted. The records' section and keys
// are not touched.
#include <records/records.h>

#include <state/state.h>

#include <cstdio>
#include <cstring>

int loadSettings(const char* section) {
    char text[256];
    readProfileString(section, anySpellingKey, "Nothing", text, sizeof text, recordsFileName);
    // Anything but "1" (an absent key among it) is the default, off.
    game.anySpelling = std::strcmp(text, "1") == 0 ? 1 : 0;
    return 0;
}

bool saveSettings(Window window, const char* section) {
    char failure[sizeof game.saveFailure] = {};
    if (writeProfileString(section, anySpellingKey, game.anySpelling ? "1" : "0", recordsFileName,
                           failure, int(sizeof failure)))
        return true;
    char text[sizeof failure + 64];
    std::snprintf(text, sizeof text, "設定を保存できませんでした\n%s", failure);
    messageBox(window, text, "せっかくの設定なのに…", BoxOk | BoxIconInformation);
    return false;
}
