// The phrase table against the rules the judge and the painters rely on: characters,
// lengths, line breaks, CP932 display texts, matching marks, the figures of the whole
// table and the fixed entries whose exact text other code and tests rely on.
#include <game/phrases.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <string>

namespace {

// Lead bytes of CP932 double-byte characters. The gap from A0 to DF holds the single-byte
// half-width katakana, so a display text using those fails the check below.
bool isLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
// Trail bytes overlap both ASCII letters and lead bytes, so a byte's role is known only by walking
// the text in pairs from its start.
bool isTrail(unsigned char c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

// Length of a NUL-terminated field, or -1 when it has no NUL or junk after it.
int fieldLength(const char (&field)[64]) {
    // The search is bounded by the field's 64 bytes, so a text without a NUL is reported and not
    // read past its end. Taking the array by reference is what keeps sizeof at 64.
    const void* nul = std::memchr(field, 0, sizeof field);
    if (!nul) return -1;
    int length = int(static_cast<const char*>(nul) - field);
    for (int i = length; i < 64; ++i)
        if (field[i] != 0) return -1;
    return length;
}

// The marks of a display text, written as the romaji writes them.
std::string displayMarks(const char* text) {
    // Lookups use exactly two bytes, so these literals must be compiled as CP932; as UTF-8 each
    // key would be three bytes long and would never match.
    static const std::map<std::string, char> marks = {
        {"、", ','}, {"。", '.'}, {"！", '!'}, {"？", '?'}, {"％", '%'}, {"ー", '-'},
        {"０", '0'}, {"１", '1'}, {"２", '2'}, {"３", '3'}, {"４", '4'}, {"５", '5'},
        {"６", '6'}, {"７", '7'}, {"８", '8'}, {"９", '9'},
    };
    std::string out;
    for (const char* p = text; *p;) {
        if (*p == '?') {
            out += '?';
            ++p;
            continue;
        }
        // Stopping here also keeps the step of two from jumping over the NUL.
        if (!p[1]) break; // a stray lead byte; the CP932 check reports it
        auto found = marks.find(std::string(p, 2));
        if (found != marks.end()) out += found->second;
        p += 2;
    }
    return out;
}

// The line break is not among the marks, so two-line entries compare like the others. The loop
// ends before the NUL, which strchr would otherwise find as the terminator of its own list.
std::string romajiMarks(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p)
        if (std::strchr(",.!?%-0123456789", *p)) out += *p;
    return out;
}

// Expected length of the first romaji line without its break, for the entries that have two lines.
// Zero can serve as the one-line answer because a real first line is never empty.
int firstLineLength(int index) {
    switch (index) {
    case 40: return 23;
    case 128: return 23;
    case 138: return 25;
    case 179: return 22;
    case 189: return 26;
    default: return 0; // one line
    }
}

} // namespace

TEST(PhraseTable, LayoutIsTwoFieldsOf64BytesAnd201Entries) {
    EXPECT_EQ(sizeof(PhraseEntry), 128u);
    EXPECT_EQ(offsetof(PhraseEntry, romaji), 0u);
    EXPECT_EQ(offsetof(PhraseEntry, displayText), 64u);
    EXPECT_EQ(PHRASE_COUNT, 201);
    // 201 entries of 128 bytes make 25728, so the table has no extra entry at its end.
    EXPECT_EQ(sizeof(phraseTable), 201u * 128u);
}

TEST(PhraseTable, EveryRomajiCanBeTypedAndFitsTheScreen) {
    for (int i = 0; i < PHRASE_COUNT; ++i) {
        const char* romaji = phraseTable[i].romaji;
        int length = fieldLength(phraseTable[i].romaji);
        if (length < 0) {
            ADD_FAILURE() << "entry " << i << ": romaji not NUL-terminated and zero-filled";
            continue;
        }
        for (int k = 0; k < length; ++k) {
            char c = romaji[k];
            // The syllable spellings in phrase_reading_test.cpp use none of C, Q, V and X, so such
            // a letter in the table is a mistake.
            bool allowed = (c >= 'A' && c <= 'Z' && !std::strchr("CQVX", c)) ||
                           (c >= '0' && c <= '9') || std::strchr("!%,-.?\n", c);
            if (!allowed) ADD_FAILURE() << "entry " << i << ": character '" << c << "' at " << k;
        }
        // This length includes the line break: the upper limit 52 is the 51 characters allowed for
        // two lines plus the break.
        EXPECT_TRUE(length >= 7 && length <= 52) << "entry " << i << ": length " << length;

        const char* lineBreak = std::strchr(romaji, '\n');
        int first = lineBreak ? int(lineBreak - romaji) : length;
        // The extra one is the break itself. Entry 128 has 46 characters with the break at 23, so
        // its second line has 46 - 23 - 1 = 22.
        int second = lineBreak ? length - first - 1 : 0;
        int wanted = firstLineLength(i);
        if (wanted == 0) {
            EXPECT_EQ(lineBreak, nullptr) << "entry " << i << ": line break in a one-line entry";
            EXPECT_LE(length, 43) << "entry " << i << ": line longer than 43";
            continue;
        }
        // An ASSERT, unlike the other checks, ends the whole test at the first failure, because
        // the next line goes on from the pointer and must not do so from null.
        ASSERT_NE(lineBreak, nullptr) << "entry " << i << ": two-line entry without a break";
        EXPECT_EQ(std::strchr(lineBreak + 1, '\n'), nullptr) << "entry " << i << ": two breaks";
        EXPECT_EQ(first, wanted) << "entry " << i << ": first line length";
        EXPECT_TRUE(second >= 22 && second <= 26) << "entry " << i << ": second line " << second;
        EXPECT_TRUE(first + second >= 45 && first + second <= 51)
            << "entry " << i << ": " << first + second << " characters besides the break";
    }
}

TEST(PhraseTable, DisplayTextsAreDoubleByteCp932) {
    // Counts entries, not characters: hasQuestion adds at most one for each entry however many it
    // holds.
    int singleByteQuestions = 0;
    for (int i = 0; i < PHRASE_COUNT; ++i) {
        const auto* text = reinterpret_cast<const unsigned char*>(phraseTable[i].displayText);
        int bytes = fieldLength(phraseTable[i].displayText);
        if (bytes < 0) {
            ADD_FAILURE() << "entry " << i << ": display text not NUL-terminated and zero-filled";
            continue;
        }
        int characters = 0;
        bool hasQuestion = false;
        // k counts bytes and moves by one or two in the body, while characters goes up once per
        // round. A lead byte in the last position fails, since its trail byte must also lie before
        // the NUL. The break leaves the count short after a bad byte, so the range check below may
        // fail for that entry too.
        for (int k = 0; k < bytes; ++characters) {
            if (text[k] == '?') {
                hasQuestion = true;
                ++k;
            } else if (isLead(text[k]) && k + 1 < bytes && isTrail(text[k + 1])) {
                k += 2;
            } else {
                ADD_FAILURE() << "entry " << i << ": not a CP932 double-byte character at " << k;
                break;
            }
        }
        singleByteQuestions += hasQuestion;
        EXPECT_TRUE(characters >= 3 && characters <= 25)
            << "entry " << i << ": " << characters << " characters";
        // 25 characters of two bytes each make the 50.
        EXPECT_LE(bytes, 50) << "entry " << i << ": " << bytes << " bytes";
    }
    EXPECT_EQ(singleByteQuestions, 2) << "entries using the single-byte '?'";
}

// The marks must agree in order and number, not just in kind. Entry 186 gives "95%." from both
// sides, and entry 199 gives "--." because each long vowel sign is typed as a hyphen.
TEST(PhraseTable, MarksMatchBetweenDisplayAndRomaji) {
    for (int i = 0; i < PHRASE_COUNT; ++i)
        EXPECT_EQ(displayMarks(phraseTable[i].displayText), romajiMarks(phraseTable[i].romaji))
            << "entry " << i << ": marks differ (romaji " << phraseTable[i].romaji << ")";
}

TEST(PhraseTable, LengthAndMarkFiguresOfTheWholeTable) {
    // Two kinds of count share this map: each entry falls into exactly one length bucket, and also
    // under each mark it contains.
    std::map<std::string, int> got;
    for (const PhraseEntry& entry : phraseTable) {
        int length = 0;
        for (const char* p = entry.romaji; *p; ++p)
            length += *p != '\n';
        // The length leaves out the line break, unlike the one fieldLength gives, so a two-line
        // entry is judged by its typed characters alone.
        const char* bucket = length < 10   ? "<10"
                             : length < 20 ? "10-19"
                             : length < 30 ? "20-29"
                             : length < 40 ? "30-39"
                             : length < 50 ? "40-49"
                                           : ">=50";
        ++got[bucket];
        // An entry counts once per mark however often the mark occurs: entry 199 has two hyphens
        // and adds one to "-".
        for (char mark : std::string("!?,.-%"))
            if (std::strchr(entry.romaji, mark)) ++got[std::string(1, mark)];
        if (std::strpbrk(entry.romaji, "0123456789")) ++got["digit"];
    }
    // The six length buckets add up to 201, the whole table; the mark counts need not, as an entry
    // may have several marks or none. When a phrase changes, its bucket and marks here must change
    // with it.
    const std::map<std::string, int> wanted = {
        {"<10", 2},  {"10-19", 75}, {"20-29", 72}, {"30-39", 34}, {"40-49", 17},
        {">=50", 1}, {"!", 25},     {"?", 18},     {",", 28},     {".", 38},
        {"-", 30},   {"digit", 6},  {"%", 1},
    };
    // A name that was never counted reads as 0 through operator[], so a missing group shows up as
    // a plain mismatch.
    for (const auto& [name, count] : wanted)
        EXPECT_EQ(got[name], count) << "entries counted under " << name;
}

TEST(PhraseTable, QuotedEntriesAreExact) {
    struct Quoted {
        int index;
        const char* romaji;
        const char* displayText;
    };
    const Quoted quoted[] = {
        {21, "NANNDEYANENN", "なんでやねん"},
        {95, "OHANABATAKEDALA", "お花畑だぁ"},
        {108, "IMANANNJIDESUKA?", "今何時ですか？"},
        {128, "YOUHOU,YOURYOUWOMAMOTTE\nTADASIKUOTUKAIKUDASAI.",
         "用法、用量を守って正しくお使いください。"},
        {144, "TEMOTOWOMINAIDEUTE!", "手元を見ないで打て！"},
        {186, "KAIHIRITU95%DAKARATOITTETUYOIWAKEDEHANAI.",
         "回避率９５％だからといって強いわけではない。"},
        {199, "SA-BA-TONOSETUZOKUGAKYANNSERUSAREMASITA.",
         "サーバーとの接続がキャンセルされました。"},
    };
    for (const Quoted& q : quoted) {
        EXPECT_STREQ(phraseTable[q.index].romaji, q.romaji) << "entry " << q.index;
        EXPECT_STREQ(phraseTable[q.index].displayText, q.displayText) << "entry " << q.index;
    }
    // The table's texts are CP932 whatever this file was compiled with: なんでやねん.
    const unsigned char nanndeyanenn[] = {0x82, 0xC8, 0x82, 0xF1, 0x82, 0xC5, 0x82,
                                          0xE2, 0x82, 0xCB, 0x82, 0xF1, 0x00};
    // The size includes the closing zero, so 13 bytes are compared: six characters of two bytes
    // and the NUL. A longer text with the same beginning would fail.
    EXPECT_EQ(std::memcmp(phraseTable[21].displayText, nanndeyanenn, sizeof nanndeyanenn), 0);
}
