// The property test's own account of free romaji spellings, written as whole strings
// rather than unit by unit as the judge works: a text fits a phrase when some choice
// of accepted spellings for its kana units, joined, starts with it (or is it).
#pragma once

#include <string>

// Some accepted spelling of romaji (the table's) starts with keys; whole: is keys.
// Line breaks in keys are ignored.
bool spellingFits(const char* romaji, const std::string& keys, bool whole);
// keys with its line breaks taken out.
std::string withoutBreaks(std::string keys);
