// The records file: the high score under key "0" and the best combo under key "1"
// of one section, each as the decimal text "%d" makes. Values that are not such
// text (the fallback "Nothing" for an absent key among them) leave the record as
// it was.
#include <records/records.h>

#include <app/state.h>

#include <cstdio>

namespace {

constexpr int recordCount = 2;

// Record i lives under the key "%d" of i.
int32_t* recordField(int index) {
    return index == 0 ? &game.hiScore : &game.bestCombo;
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
    }
    return 0;
}

int saveRecords(const char* section) {
    for (int index = 0; index < recordCount; ++index) {
        char key[12];
        char value[12];
        std::snprintf(key, sizeof key, "%d", index);
        std::snprintf(value, sizeof value, "%d", *recordField(index));
        // The backend has reported why; the other key would fail alike, and the
        // records stay in memory either way.
        if (!writeProfileString(section, key, value, recordsFileName, nullptr, 0)) break;
    }
    return 0;
}
