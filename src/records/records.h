// The records file and the guarded reset.
#pragma once

#include <platform/platform.h>

constexpr const char* recordsFileName = "myscore.ini";
constexpr const char* recordsSection = "myHiscore";
constexpr const char* settingsSection = "mySettings";
constexpr const char* anySpellingKey = "anyRomajiSpelling"; // "1" on, anything else off

// Window set-up: hiScore from key "0", bestCombo from key "1"; an absent or
// malformed value leaves the field as it was. Returns 0.
int loadRecords(const char* section);
// Confirmed close, reset, and time over with a beaten record: both keys, "%d".
// Returns 0; a failed write keeps the game going with the records in memory.
int saveRecords(const char* section);
// A decimal integer in int32_t's range, optionally signed, into *value: what "%d"
// writes, and also "+5", "007" or "-0". False (value untouched) for anything else:
// empty text, blanks, other characters, or a value out of range.
bool parseRecordValue(const char* text, int32_t* value);
// IDM_RESET: four questions, then the records zeroed and saved.
void resetRecords(Window window);
// Window set-up, after loadRecords: anySpelling from the settings section (off
// unless the key holds "1"). Returns 0.
int loadSettings(const char* section);
// The setting changed: write it at once, the same atomic write as the records. On
// failure one information box with the file and the reason; false.
bool saveSettings(Window window, const char* section);
// Confirmed close, after saveRecords: when a save failed and the file holds other
// records than memory, one information box with the file and the reason.
void noticeUnsavedRecords(Window window);
