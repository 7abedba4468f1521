#include "spellings.h"

#include <game/spelling.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool doubled(char c) {
    return c >= 'A' && c <= 'Z' && !std::strchr("AIUEON", c);
}

// What may follow ん typed as a single N: a consonant but N and Y, a mark or a digit.
bool afterSingleN(char c) {
    return (doubled(c) && c != 'Y') || std::strchr("!%,-.?", c) || (c >= '0' && c <= '9');
}

struct Search {
    std::vector<int> rows;
    const std::string& text;
    bool whole;

    // spelling s for the units up to (not including) next, at pos of the text.
    bool step(const std::string& s, size_t next, size_t pos) const {
        size_t left = text.size() - pos;
        if (left < s.size()) return !whole && s.compare(0, left, text, pos, left) == 0;
        return text.compare(pos, s.size(), s) == 0 && from(next, pos + s.size());
    }

    bool from(size_t u, size_t pos) const {
        if (pos == text.size() && !whole) return true;
        if (u == rows.size()) return pos == text.size();
        int row = rows[u];
        for (int i = 0; i < spellingCount(row); ++i)
            if (step(spellingAt(row, i), u + 1, pos)) return true;
        bool more = u + 1 < rows.size();
        if (isSyllabicN(row) && more && pos + 1 < text.size() && text[pos] == 'N' &&
            afterSingleN(text[pos + 1]) && from(u + 1, pos + 1))
            return true;
        if (isSmallTsu(row) && more) {
            // っ and the unit after it together: that unit's spelling with its first
            // consonant doubled, or a T before its CH.
            for (int i = 0; i < spellingCount(rows[u + 1]); ++i) {
                std::string t = spellingAt(rows[u + 1], i);
                if (doubled(t[0]) && step(t[0] + t, u + 2, pos)) return true;
                if (t.rfind("CH", 0) == 0 && step("T" + t, u + 2, pos)) return true;
            }
        }
        return false;
    }
};

} // namespace

std::string withoutBreaks(std::string keys) {
    keys.erase(std::remove(keys.begin(), keys.end(), '\n'), keys.end());
    return keys;
}

bool spellingFits(const char* romaji, const std::string& keys, bool whole) {
    uint8_t rows[unitCapacity], breaks[unitCapacity], ends[unitCapacity];
    int count = readUnits(romaji, rows, breaks, ends);
    if (count < 0) return false;
    std::string text = withoutBreaks(keys);
    Search search{std::vector<int>(rows, rows + count), text, whole};
    return search.from(0, 0);
}
