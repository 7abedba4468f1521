// The records file: the high score under key "0" and the best combo under key "1"
// of one section, each as the decimal text "%d" makes. Values that are not such
// text (the fallback "Nothing" for an absent key among them) leave the record as
// it was.
#include <records/records.h>

#include <state/state.h>

#include <cstdio>

namespace {

constexpr int recordCount = 2;

// Record i lives under the key "%d" of i.
int32_t* recordField(int index) {
    return index == 0 ? &game.hiScore : &game.bestCombo;
}

// What the file holds of record i.
int32_t* storedField(int index) {
    return index == 0 ? &game.storedHiScore : &game.storedBestCombo;
}

} // namespace

bool parseRecordValue(const char* text, int32_t* value) {
    const char* p = text;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p == '\0') return false;
    int64_t magnitude = 0;
    for (; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return false;
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > int64_t{INT32_MAX} + 1) return false; // also stops long texts
    }
    int64_t result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX) return false;
    *value = static_cast<int32_t>(result);
    return true;
}

int loadRecords(const char* section) {
    for (int index = 0; index < recordCount; ++index) {
        char key[12];
        char text[256];
        std::snprintf(key, sizeof key, "%d", index);
        readProfileString(section, key, "Nothing", text, sizeof text, recordsFileName);
        parseRecordValue(text, recordField(index));
        *storedField(index) = *recordField(index);
    }
    return 0;
}

int saveRecords(const char* section) {
    for (int index = 0; index < recordCount; ++index) {
        char key[12];
        char value[12];
        std::snprintf(key, sizeof key, "%d", index);
        std::snprintf(value, sizeof value, "%d", *recordField(index));
        // The backend has reported why on standard error; the other key would fail
        // alike, and the records stay in memory either way.
        if (!writeProfileString(section, key, value, recordsFileName, game.saveFailure,
                                int(sizeof game.saveFailure)))
            return 0;
        *storedField(index) = *recordField(index);
    }
    game.saveFailure[0] = '\0';
    return 0;
}

void noticeUnsavedRecords(Window window) {
    if (game.saveFailure[0] == '\0') return;
    if (game.hiScore == game.storedHiScore && game.bestCombo == game.storedBestCombo) return;
    char text[sizeof game.saveFailure + 64];
    std::snprintf(text, sizeof text, "記録を保存できませんでした\n%s", game.saveFailure);
    game.saveFailure[0] = '\0'; // once
    messageBox(window, text, "せっかくの記録なのに…", BoxOk | BoxIconInformation);
}
