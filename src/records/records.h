// The records file and the guarded reset.
#pragma once

#include <platform/platform.h>

constexpr const char* recordsFileName = "myscore.ini";
constexpr const char* recordsSection = "myHiscore";

// Window set-up: hiScore from key "0", bestCombo from key "1"; an absent or
// malformed value leaves the field as it was. Returns 0.
int loadRecords(const char* section);
// Confirmed close, reset, and time over with a beaten record: both keys, "%d".
// Returns 0; a failed write keeps the game going with the records in memory.
int saveRecords(const char* section);
// Value text as written by "%d" into *value; false (value untouched) for any other text.
bool parseRecordValue(const char* text, int32_t* value);
// IDM_RESET: four questions, then the records zeroed and saved.
void resetRecords(Window window);
// Confirmed close, after saveRecords: when a save failed and the file holds other
// records than memory, one information box with the file and the reason.
void noticeUnsavedRecords(Window window);
