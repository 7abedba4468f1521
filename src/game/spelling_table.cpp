// The spellings of each kana unit. The first spelling of a row is the phrase table's
// own (its conventions: SI TI TU HU, NN, SYA TYA, JI JA, THI DHI, L for small kana);
// the others are what the romaji tables of Microsoft IME and Google Japanese Input
// both turn into the same kana. A contracted sound also takes its split form, the
// base kana followed by the small kana (し + ゃ: SILYA, SHIXYA...), which the build
// below adds from the two rows named.
//
// Sections: the table · building the flat lists · reading a romaji into units
#include <game/spelling.h>

#include <cstring>

namespace {

enum RowKind : uint8_t { KindPlain, KindSyllabicN, KindSmallTsu };

struct SpellingRow {
    const char* spellings;       // space-separated, the table's spelling first
    const char* base = nullptr;  // split form: the base kana's row (its first spelling)
    const char* small = nullptr; // and the small kana's row
    RowKind kind = KindPlain;
};

const SpellingRow table[] = {
    // Marks and digits: one key each, as typed (、。！？％ー and full-width digits).
    {"!"},
    {"%"},
    {","},
    {"-"},
    {"."},
    {"?"},
    {"0"},
    {"1"},
    {"2"},
    {"3"},
    {"4"},
    {"5"},
    {"6"},
    {"7"},
    {"8"},
    {"9"},
    // Vowels. YI and WU, WHU: both IMEs' tables.
    {"A"},
    {"I YI"},
    {"U WU WHU"},
    {"E"},
    {"O"},
    // か行: C before A U O and QU for く (both IMEs).
    {"KA CA"},
    {"KI"},
    {"KU CU QU"},
    {"KE"},
    {"KO CO"},
    {"GA"},
    {"GI"},
    {"GU"},
    {"GE"},
    {"GO"},
    // さ行: Hepburn SHI; CI and CE (both IMEs).
    {"SA"},
    {"SI SHI CI"},
    {"SU"},
    {"SE CE"},
    {"SO"},
    // ざ行: じ as JI (the table) or ZI (Kunrei).
    {"ZA"},
    {"JI ZI"},
    {"ZU"},
    {"ZE"},
    {"ZO"},
    // た行: Hepburn CHI and TSU.
    {"TA"},
    {"TI CHI"},
    {"TU TSU"},
    {"TE"},
    {"TO"},
    // だ行: ぢ and づ have only DI and DU.
    {"DA"},
    {"DI"},
    {"DU"},
    {"DE"},
    {"DO"},
    {"NA"},
    {"NI"},
    {"NU"},
    {"NE"},
    {"NO"},
    // は行: Hepburn FU.
    {"HA"},
    {"HI"},
    {"HU FU"},
    {"HE"},
    {"HO"},
    {"BA"},
    {"BI"},
    {"BU"},
    {"BE"},
    {"BO"},
    {"PA"},
    {"PI"},
    {"PU"},
    {"PE"},
    {"PO"},
    {"MA"},
    {"MI"},
    {"MU"},
    {"ME"},
    {"MO"},
    {"YA"},
    {"YU"},
    {"YO"},
    {"RA"},
    {"RI"},
    {"RU"},
    {"RE"},
    {"RO"},
    {"WA"},
    {"WO"},
    // ん: NN and XN always; a single N before a consonant other than N and Y, a mark
    // or a digit (both IMEs), which the judge decides by the next key.
    {"NN XN", nullptr, nullptr, KindSyllabicN},
    // Small kana: L or X before the vowel (both IMEs); LYI LYE, XYI XYE too.
    {"LA XA"},
    {"LI XI LYI XYI"},
    {"LU XU"},
    {"LE XE LYE XYE"},
    {"LO XO"},
    {"LYA XYA"},
    {"LYU XYU"},
    {"LYO XYO"},
    // Small っ: LTU XTU LTSU XTSU (both IMEs); the table doubles the next consonant,
    // also accepted, and T before CH (TCHI), which the judge decides by the next key.
    {"LTU XTU LTSU XTSU", nullptr, nullptr, KindSmallTsu},
    // Contracted sounds: the table's consonant + Y, and the split form.
    {"KYA", "KI", "LYA"},
    {"KYU", "KI", "LYU"},
    {"KYO", "KI", "LYO"},
    {"GYA", "GI", "LYA"},
    {"GYU", "GI", "LYU"},
    {"GYO", "GI", "LYO"},
    // しゃ行: Hepburn SH (both IMEs).
    {"SYA SHA", "SI", "LYA"},
    {"SYU SHU", "SI", "LYU"},
    {"SYO SHO", "SI", "LYO"},
    {"SYE SHE", "SI", "LE"},
    // じゃ行: the table's JA, and ZYA JYA (both IMEs).
    {"JA ZYA JYA", "JI", "LYA"},
    {"JU ZYU JYU", "JI", "LYU"},
    {"JO ZYO JYO", "JI", "LYO"},
    {"JE ZYE JYE", "JI", "LE"},
    // ちゃ行: Hepburn CH and CY (both IMEs).
    {"TYA CHA CYA", "TI", "LYA"},
    {"TYU CHU CYU", "TI", "LYU"},
    {"TYO CHO CYO", "TI", "LYO"},
    {"TYE CHE CYE", "TI", "LE"},
    {"DYA", "DI", "LYA"},
    {"DYU", "DI", "LYU"},
    {"DYO", "DI", "LYO"},
    {"NYA", "NI", "LYA"},
    {"NYU", "NI", "LYU"},
    {"NYO", "NI", "LYO"},
    {"HYA", "HI", "LYA"},
    {"HYU", "HI", "LYU"},
    {"HYO", "HI", "LYO"},
    {"BYA", "BI", "LYA"},
    {"BYU", "BI", "LYU"},
    {"BYO", "BI", "LYO"},
    {"PYA", "PI", "LYA"},
    {"PYU", "PI", "LYU"},
    {"PYO", "PI", "LYO"},
    {"MYA", "MI", "LYA"},
    {"MYU", "MI", "LYU"},
    {"MYO", "MI", "LYO"},
    {"RYA", "RI", "LYA"},
    {"RYU", "RI", "LYU"},
    {"RYO", "RI", "LYO"},
    // ティ ディ: the table's THI DHI, and the split form TELI, DEXI...
    {"THI", "TE", "LI"},
    {"DHI", "DE", "LI"},
    // ふぁ行: F + vowel and FW, FY (both IMEs), and HULA, FUXI...
    {"FA FWA", "HU", "LA"},
    {"FI FWI FYI", "HU", "LI"},
    {"FE FWE FYE", "HU", "LE"},
    {"FO FWO", "HU", "LO"},
    // ウィ ウェ: WI WE and WHI WHE (both IMEs), and ULI, UXE...
    {"WI WHI", "U", "LI"},
    {"WE WHE", "U", "LE"},
};
constexpr int rowCount = int(sizeof table / sizeof table[0]);
static_assert(rowCount < 256, "a unit keeps its row in one byte");

// ---- building the flat lists ----

constexpr int rowSpellingCapacity = 24;

struct FlatRow {
    const char* text[rowSpellingCapacity];
    int count;
};

// A table spelling to read a phrase by, kept whole beside its row: reading a phrase
// then goes through one short list for its letter, not through the rows.
struct Reading {
    char text[4];   // the table's spelling (at most three letters), NUL-padded
    uint8_t length; // its letters
    uint8_t row;
};

struct Flat {
    FlatRow rows[rowCount];
    char pool[8192];
    int used;
    Reading byFirst[128][16]; // the table's spellings by first letter, longest first
    int byFirstCount[128];
};

// Appends one spelling made of two parts to the pool.
const char* keep(Flat& flat, const char* a, const char* b) {
    char* at = flat.pool + flat.used;
    size_t lengthA = std::strlen(a), lengthB = std::strlen(b);
    std::memcpy(at, a, lengthA);
    std::memcpy(at + lengthA, b, lengthB);
    at[lengthA + lengthB] = '\0';
    flat.used += int(lengthA + lengthB + 1);
    return at;
}

void addWords(Flat& flat, FlatRow& row, const char* words) {
    for (const char* p = words; *p;) {
        const char* end = std::strchr(p, ' ');
        if (!end) end = p + std::strlen(p);
        char word[8] = {};
        std::memcpy(word, p, size_t(end - p));
        row.text[row.count++] = keep(flat, word, "");
        p = *end ? end + 1 : end;
    }
}

int rowOf(const Flat& flat, const char* first) {
    for (int r = 0; r < rowCount; ++r)
        if (std::strcmp(flat.rows[r].text[0], first) == 0) return r;
    return -1;
}

Flat build() {
    Flat flat{};
    for (int r = 0; r < rowCount; ++r)
        addWords(flat, flat.rows[r], table[r].spellings);
    for (int r = 0; r < rowCount; ++r) {
        if (!table[r].base) continue;
        const FlatRow& base = flat.rows[rowOf(flat, table[r].base)];
        const FlatRow& small = flat.rows[rowOf(flat, table[r].small)];
        for (int b = 0; b < base.count; ++b)
            for (int s = 0; s < small.count; ++s)
                flat.rows[r].text[flat.rows[r].count++] = keep(flat, base.text[b], small.text[s]);
    }
    for (int r = 0; r < rowCount; ++r) {
        if (table[r].kind == KindSmallTsu) continue; // read from a doubled consonant
        Reading reading{};
        reading.length = uint8_t(std::strlen(flat.rows[r].text[0]));
        std::memcpy(reading.text, flat.rows[r].text[0], reading.length);
        reading.row = uint8_t(r);
        auto first = uint8_t(reading.text[0]);
        int& n = flat.byFirstCount[first];
        int at = n++;
        // Longest first, so reading takes "SYA" before "SA" would ever be tried.
        while (at > 0 && flat.byFirst[first][at - 1].length < reading.length) {
            flat.byFirst[first][at] = flat.byFirst[first][at - 1];
            --at;
        }
        flat.byFirst[first][at] = reading;
    }
    return flat;
}

// Built once before the program starts; the key path only reads it.
const Flat built = build();

const Flat& flat() {
    return built;
}

// Whether text goes on with the reading's letters after its first (which the list
// it is in already matched). A phrase's NUL ends the comparison as a mismatch.
bool readsAs(const char* text, const Reading& reading) {
    for (int i = 1; i < reading.length; ++i)
        if (text[i] != reading.text[i]) return false;
    return true;
}

} // namespace

int spellingRowCount() {
    return rowCount;
}

int spellingCount(int row) {
    return flat().rows[row].count;
}

const char* spellingAt(int row, int index) {
    return flat().rows[row].text[index];
}

const char* const* spellingsOf(int row, int* count) {
    *count = flat().rows[row].count;
    return flat().rows[row].text;
}

bool isSyllabicN(int row) {
    return table[row].kind == KindSyllabicN;
}

bool isSmallTsu(int row) {
    return table[row].kind == KindSmallTsu;
}

int readUnits(const char* romaji, uint8_t* rows, uint8_t* breaks, uint8_t* ends) {
    const Flat& f = flat();
    int count = 0;
    for (const char* p = romaji; *p;) {
        if (*p == '\n') {
            if (count == 0) return -1;
            breaks[count - 1] = 1;
            ++p;
            continue;
        }
        if (count == unitCapacity) return -1;
        breaks[count] = 0;
        const char* next = p[1] == '\n' ? p + 2 : p + 1;
        if (doublesForTsu(*p) && *next == *p) {
            static const int smallTsu = rowOf(f, "LTU");
            rows[count] = uint8_t(smallTsu);
            ends[count++] = uint8_t(p + 1 - romaji);
            ++p;
            continue;
        }
        auto first = uint8_t(*p);
        if (first >= 128) return -1;
        const Reading* found = nullptr;
        for (int i = 0; i < f.byFirstCount[first] && !found; ++i)
            if (readsAs(p, f.byFirst[first][i])) found = &f.byFirst[first][i];
        if (!found) return -1;
        rows[count] = found->row;
        p += found->length;
        ends[count++] = uint8_t(p - romaji);
    }
    return count;
}
