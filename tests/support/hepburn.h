// The keys a player taught Hepburn types for a romaji of the phrase table: SHI CHI
// TSU FU SHA CHA JA, ん as a single N where a consonant follows, small っ as the next
// consonant doubled (T before CH). Shared by the spelling tests and the end-to-end
// tests' key printer.
#pragma once

#include <game/spelling.h>

#include <cstring>
#include <string>

// Hepburn for unit u (of count, rows as readUnits gives), next being the keys chosen
// for the unit after it.
inline std::string hepburnUnit(const uint8_t* rows, int count, int u, const std::string& next) {
    std::string table = spellingAt(rows[u], 0);
    if (isSmallTsu(rows[u])) return next.rfind("CH", 0) == 0 ? "T" : next.substr(0, 1);
    if (isSyllabicN(rows[u])) {
        bool single = u + 1 < count && !next.empty() && !std::strchr("AIUEONY", next[0]);
        return single ? "N" : "NN";
    }
    for (int i = 0; i < spellingCount(rows[u]); ++i) {
        std::string s = spellingAt(rows[u], i);
        bool sh = s.rfind("SH", 0) == 0 && table.rfind("S", 0) == 0;
        bool ch = s.rfind("CH", 0) == 0 && table.rfind("T", 0) == 0;
        if (sh || ch || s == "TSU" || s == "FU") return s;
    }
    return table;
}

// The keys of a romaji in a style: for each unit the spelling choose picks, chosen from
// the back, as っ and ん look at what follows. Line breaks are not typed.
template <class Choose> std::string keysFor(const char* romaji, Choose choose) {
    uint8_t rows[unitCapacity], breaks[unitCapacity], ends[unitCapacity];
    int count = readUnits(romaji, rows, breaks, ends);
    std::string picked[unitCapacity];
    for (int u = count - 1; u >= 0; --u)
        picked[u] = choose(rows, count, u, u + 1 < count ? picked[u + 1] : std::string());
    std::string keys;
    for (int u = 0; u < count; ++u)
        keys += picked[u];
    return keys;
}
