// Reads each display text back into romaji by the table's conventions and holds the
// entry's romaji against it. Kana-only texts must agree exactly; in texts with kanji
// each kanji run stands for one or more letters and the kana around it must agree.
// The kanji readings themselves cannot be judged here: those entries are listed.
#include <game/phrases.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Syllable {
    const char* kana; // hiragana, CP932 like every literal of these tests
    const char* romaji;
};

const Syllable contracted[] = {
    {"きゃ", "KYA"}, {"きゅ", "KYU"}, {"きょ", "KYO"}, {"ぎゃ", "GYA"}, {"ぎゅ", "GYU"},
    {"ぎょ", "GYO"}, {"しゃ", "SYA"}, {"しゅ", "SYU"}, {"しょ", "SYO"}, {"じゃ", "JA"},
    {"じゅ", "JU"},  {"じょ", "JO"},  {"ちゃ", "TYA"}, {"ちゅ", "TYU"}, {"ちょ", "TYO"},
    {"にゃ", "NYA"}, {"にゅ", "NYU"}, {"にょ", "NYO"}, {"ひゃ", "HYA"}, {"ひゅ", "HYU"},
    {"ひょ", "HYO"}, {"びゃ", "BYA"}, {"びゅ", "BYU"}, {"びょ", "BYO"}, {"ぴゃ", "PYA"},
    {"ぴゅ", "PYU"}, {"ぴょ", "PYO"}, {"みゃ", "MYA"}, {"みゅ", "MYU"}, {"みょ", "MYO"},
    {"りゃ", "RYA"}, {"りゅ", "RYU"}, {"りょ", "RYO"}, {"てぃ", "THI"}, {"でぃ", "DHI"},
    {"ふぁ", "FA"},  {"ふぃ", "FI"},  {"ふぇ", "FE"},  {"ふぉ", "FO"},  {"うぃ", "WI"},
    {"うぇ", "WE"},  {"しぇ", "SYE"}, {"じぇ", "JE"},  {"ちぇ", "TYE"},
};

const Syllable single[] = {
    {"あ", "A"},  {"い", "I"},  {"う", "U"},  {"え", "E"},  {"お", "O"},  {"か", "KA"},
    {"き", "KI"}, {"く", "KU"}, {"け", "KE"}, {"こ", "KO"}, {"が", "GA"}, {"ぎ", "GI"},
    {"ぐ", "GU"}, {"げ", "GE"}, {"ご", "GO"}, {"さ", "SA"}, {"し", "SI"}, {"す", "SU"},
    {"せ", "SE"}, {"そ", "SO"}, {"ざ", "ZA"}, {"じ", "JI"}, {"ず", "ZU"}, {"ぜ", "ZE"},
    {"ぞ", "ZO"}, {"た", "TA"}, {"ち", "TI"}, {"つ", "TU"}, {"て", "TE"}, {"と", "TO"},
    {"だ", "DA"}, {"ぢ", "DI"}, {"づ", "DU"}, {"で", "DE"}, {"ど", "DO"}, {"な", "NA"},
    {"に", "NI"}, {"ぬ", "NU"}, {"ね", "NE"}, {"の", "NO"}, {"は", "HA"}, {"ひ", "HI"},
    {"ふ", "HU"}, {"へ", "HE"}, {"ほ", "HO"}, {"ば", "BA"}, {"び", "BI"}, {"ぶ", "BU"},
    {"べ", "BE"}, {"ぼ", "BO"}, {"ぱ", "PA"}, {"ぴ", "PI"}, {"ぷ", "PU"}, {"ぺ", "PE"},
    {"ぽ", "PO"}, {"ま", "MA"}, {"み", "MI"}, {"む", "MU"}, {"め", "ME"}, {"も", "MO"},
    {"や", "YA"}, {"ゆ", "YU"}, {"よ", "YO"}, {"ら", "RA"}, {"り", "RI"}, {"る", "RU"},
    {"れ", "RE"}, {"ろ", "RO"}, {"わ", "WA"}, {"を", "WO"}, {"ん", "NN"}, {"ぁ", "LA"},
    {"ぃ", "LI"}, {"ぅ", "LU"}, {"ぇ", "LE"}, {"ぉ", "LO"}, {"ー", "-"},  {"、", ","},
    {"。", "."},  {"！", "!"},  {"？", "?"},  {"％", "%"},  {"０", "0"},  {"１", "1"},
    {"２", "2"},  {"３", "3"},  {"４", "4"},  {"５", "5"},  {"６", "6"},  {"７", "7"},
    {"８", "8"},  {"９", "9"},
};

const char* smallTu = "っ";

bool isKana(unsigned char lead, unsigned char trail) {
    return (lead == 0x82 && trail >= 0x9F && trail <= 0xF1) ||
           (lead == 0x83 && trail >= 0x40 && trail <= 0x96);
}

// Katakana to the hiragana of the same sound: ァ (83 40) to ン (83 93), skipping 83 7F,
// lines up with ぁ (82 9F) to ん (82 F1). ヴ ヵ ヶ have no hiragana and stay.
void toHiragana(unsigned char& lead, unsigned char& trail) {
    if (lead != 0x83 || trail > 0x93) return;
    int index = trail - 0x40 - (trail > 0x7F ? 1 : 0);
    lead = 0x82;
    trail = static_cast<unsigned char>(0x9F + index);
}

struct Piece {
    bool kanji;         // a run of kanji: one or more letters
    std::string romaji; // otherwise the romaji of the kana and marks
};

// Splits a display text into kana pieces (spelled out) and kanji runs. Returns an
// error text for kana that the conventions cannot spell, or an empty string.
std::string readDisplay(const char* text, std::vector<Piece>& pieces) {
    std::string hira;
    std::vector<bool> kanji; // per character of hira
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        if (*p < 0x80) {
            hira += char(*p++);
            hira += ' ';
            kanji.push_back(false);
            continue;
        }
        if (!p[1]) return "stray lead byte";
        unsigned char lead = p[0], trail = p[1];
        p += 2;
        // Punctuation and full-width digits; 々 (81 58) repeats a kanji and reads as one.
        bool isMark =
            (lead == 0x81 && trail != 0x58) || (lead == 0x82 && trail >= 0x4F && trail <= 0x58);
        kanji.push_back(!isMark && !isKana(lead, trail));
        toHiragana(lead, trail);
        hira += char(lead);
        hira += char(trail);
    }
    int pending = 0; // small っ waiting for the next consonant
    for (size_t k = 0; k < kanji.size();) {
        if (kanji[k]) {
            pending = 0; // a っ in front of a kanji belongs to the kanji's reading
            if (pieces.empty() || !pieces.back().kanji) pieces.push_back({true, ""});
            ++k;
            continue;
        }
        const char* at = hira.c_str() + 2 * k;
        if (std::strncmp(at, smallTu, 2) == 0) {
            ++pending;
            ++k;
            continue;
        }
        static const Syllable question = {"?", "?"};
        const Syllable* found = at[0] == '?' ? &question : nullptr;
        size_t width = 1;
        for (const Syllable& s : contracted) {
            if (found || k + 1 >= kanji.size() || kanji[k + 1]) break;
            if (std::strncmp(at, s.kana, 4) == 0) found = &s, width = 2;
        }
        for (const Syllable& s : single) {
            if (found) break;
            if (std::strncmp(at, s.kana, 2) == 0) found = &s;
        }
        if (!found) return "no spelling for the character at " + std::to_string(k);
        if (pieces.empty() || pieces.back().kanji) pieces.push_back({false, ""});
        if (pending) {
            char c = found->romaji[0];
            if (c < 'A' || c > 'Z' || std::strchr("AIUEON", c))
                return "small tsu before " + std::string(found->romaji);
            pieces.back().romaji.append(size_t(pending), c);
            pending = 0;
        }
        pieces.back().romaji += found->romaji;
        k += width;
    }
    if (pending) return "small tsu at the end";
    return "";
}

// Whether the pieces spell romaji from position at on; a kanji run takes 1+ letters.
bool spells(const std::vector<Piece>& pieces, size_t piece, const std::string& romaji, size_t at) {
    if (piece == pieces.size()) return at == romaji.size();
    const Piece& p = pieces[piece];
    if (!p.kanji)
        return romaji.compare(at, p.romaji.size(), p.romaji) == 0 &&
               spells(pieces, piece + 1, romaji, at + p.romaji.size());
    for (size_t end = at + 1;
         end <= romaji.size() && romaji[end - 1] >= 'A' && romaji[end - 1] <= 'Z'; ++end)
        if (spells(pieces, piece + 1, romaji, end)) return true;
    return false;
}

// Whether romaji from position at on splits into the conventions' syllables, each
// perhaps led by a doubled consonant (small っ). Rejects spellings such as FU, SHI,
// TSU, ZI or a single N for ん, which the table never uses.
bool isSyllables(const std::string& romaji, size_t at) {
    if (at == romaji.size()) return true;
    auto fits = [&](size_t from, const char* syllable) {
        size_t n = std::strlen(syllable);
        return romaji.compare(from, n, syllable) == 0 && isSyllables(romaji, from + n);
    };
    char c = romaji[at];
    bool doubled = at + 1 < romaji.size() && romaji[at + 1] == c && c >= 'A' && c <= 'Z' &&
                   !std::strchr("AIUEON", c);
    for (const Syllable* table : {contracted, single}) {
        size_t count = table == contracted ? std::size(contracted) : std::size(single);
        for (size_t k = 0; k < count; ++k) {
            if (fits(at, table[k].romaji)) return true;
            if (doubled && table[k].romaji[0] == c && fits(at + 1, table[k].romaji)) return true;
        }
    }
    return false;
}

std::string kanaOnly(const char* text) {
    std::vector<Piece> pieces;
    std::string error = readDisplay(text, pieces);
    if (!error.empty()) return "error: " + error;
    if (pieces.size() != 1 || pieces[0].kanji) return "not kana only";
    return pieces[0].romaji;
}

} // namespace

TEST(PhraseReading, ConverterSpellsByTheConventions) {
    struct Case {
        const char* kana;
        const char* romaji;
    };
    const Case cases[] = {
        {"きょうは", "KYOUHA"},    {"まっちゃ", "MATTYA"},
        {"しんあい", "SINNAI"},    {"ティーカップ", "THI-KAPPU"},
        {"ふぁいる", "FAIRU"},     {"ぢづ", "DIDU"},
        {"ウィンドウ", "WINNDOU"}, {"じゃあね？", "JAANE?"},
        {"９５％", "95%"},         {"だぁ", "DALA"},
        {"ちぇっく", "TYEKKU"},    {"ソフトウェア", "SOHUTOWEA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kanaOnly(c.kana), c.romaji) << c.romaji;
    EXPECT_EQ(kanaOnly("あっ"), "error: small tsu at the end");
    EXPECT_EQ(kanaOnly("ヴ"), "error: no spelling for the character at 0");
}

TEST(PhraseReading, EveryRomajiIsMadeOfTheConventionsSyllables) {
    for (int i = 0; i < PHRASE_COUNT; ++i) {
        std::string romaji = phraseTable[i].romaji;
        std::erase(romaji, '\n');
        EXPECT_TRUE(isSyllables(romaji, 0)) << "entry " << i << ": " << romaji;
    }
    EXPECT_FALSE(isSyllables("HUTONNGAFUTTONNDA!", 0)); // ふ is HU
    EXPECT_FALSE(isSyllables("SINBUNN", 0));            // ん is NN before a consonant
    EXPECT_FALSE(isSyllables("TSUKUE", 0));
    EXPECT_TRUE(isSyllables("NANNDEYANENN", 0));
    EXPECT_TRUE(isSyllables("MATTYA.SSYA-!", 0));
}

TEST(PhraseReading, RomajiSpellsTheDisplayText) {
    int judged = 0;
    std::string review;
    for (int i = 0; i < PHRASE_COUNT; ++i) {
        std::string romaji = phraseTable[i].romaji;
        std::erase(romaji, '\n');
        std::vector<Piece> pieces;
        std::string error = readDisplay(phraseTable[i].displayText, pieces);
        if (!error.empty()) {
            ADD_FAILURE() << "entry " << i << ": display text: " << error;
            continue;
        }
        if (pieces.size() == 1 && !pieces[0].kanji) {
            EXPECT_EQ(romaji, pieces[0].romaji) << "entry " << i << ": romaji of kana text";
            ++judged;
            continue;
        }
        EXPECT_TRUE(spells(pieces, 0, romaji, 0))
            << "entry " << i << ": kana around the kanji do not fit " << romaji;
        review += ' ';
        review += std::to_string(i);
    }
    EXPECT_GT(judged, 0);
    std::cout << judged << " kana-only entries checked in full; kanji readings to review "
              << "by eye:" << review << "\n";
}
