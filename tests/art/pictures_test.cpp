// The committed background pictures: the file format the resource loaders expect,
// and that every text a painter draws reads against the picture under it.
#include <layout/layout.h>
#include <platform/sim/sim.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "art_bytes.h"

namespace {

constexpr size_t bmpHeaders = 14 + 40;
constexpr size_t bmpStride = layoutWidth * 3; // 1920: already a multiple of 4

const char* const pictures[] = {"res/top.bmp", "res/game.bmp", "res/hiscore.bmp"};

TEST(Pictures, AreBottomUp24BitBitmapsWithoutColourTable) {
    for (const char* name : pictures) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bmp = readFile(name);
        ASSERT_EQ(bmp.size(), bmpHeaders + bmpStride * layoutHeight);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(le32(bmp, 2), bmp.size());             // file size
        EXPECT_EQ(le32(bmp, 10), bmpHeaders);            // pixels follow the headers
        EXPECT_EQ(le32(bmp, 14), 40u);                   // BITMAPINFOHEADER
        EXPECT_EQ(int32_t(le32(bmp, 18)), layoutWidth);  // width
        EXPECT_EQ(int32_t(le32(bmp, 22)), layoutHeight); // positive: rows bottom-up
        EXPECT_EQ(le16(bmp, 26), 1);                     // planes
        EXPECT_EQ(le16(bmp, 28), 24);                    // bits per pixel
        EXPECT_EQ(le32(bmp, 30), 0u);                    // BI_RGB, uncompressed
        EXPECT_EQ(le32(bmp, 46), 0u);                    // no colour table entries
    }
}

// ---- legibility ----

struct Rgb {
    int r, g, b;
};

Rgb pixelAt(const std::vector<uint8_t>& bmp, int x, int y) {
    const size_t at = bmpHeaders + size_t(layoutHeight - 1 - y) * bmpStride + size_t(x) * 3;
    return {bmp[at + 2], bmp[at + 1], bmp[at]};
}

// WCAG 2 relative luminance (sRGB channels made linear) and contrast ratio.
double luminance(Rgb c) {
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (size_t i = 0; i < table.size(); ++i) {
            const double v = double(i) / 255.0;
            table[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return 0.2126 * linear[size_t(c.r)] + 0.7152 * linear[size_t(c.g)] +
           0.0722 * linear[size_t(c.b)];
}

double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb fromColour(Colour c) {
    return {int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)};
}

int median(std::vector<int> values) {
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

struct TextCase {
    const char* text;    // what the painter draws there
    const char* picture; // under res/
    const Rect* rc;      // from the layout, so a moved rectangle is checked where it is
    Colour colour;
    int lineHeight; // cell height of the text's font
    int line;       // which line of a two-line text (the prompt and echo may break)
};

// The countdown digits (orange) and "Start!!" (red) share rcCountdown with the
// prompt's band and the echo's band, which need opposite backgrounds (orange reads
// on dark only, blue on light only); they are drawn alone, 40 pixels high, across
// the edge of the prompt's band, and are left out here.
const TextCase textCases[] = {
    {"press RETURN key to start", "res/top.bmp", &rcPressReturn, colourOrange, 25, 0},
    {"phrase", "res/game.bmp", &rcDisplay, colourBlack, 25, 0},
    {"romaji prompt", "res/game.bmp", &rcRomaji, colourOrange, 25, 0},
    {"romaji prompt, second line", "res/game.bmp", &rcRomaji, colourOrange, 25, 1},
    {"typed echo", "res/game.bmp", &rcTyped, colourBlue, 25, 0},
    {"typed echo, second line", "res/game.bmp", &rcTyped, colourBlue, 25, 1},
    {"score", "res/game.bmp", &rcScore, colourBlack, 20, 0},
    {"combo", "res/game.bmp", &rcCombo, colourBlack, 20, 0},
    {"reaction time", "res/game.bmp", &rcReaction, colourBlack, 20, 0},
    {"MISS!", "res/game.bmp", &rcReaction, colourRed, 20, 0},
    {"time left", "res/game.bmp", &rcTimeLeft, colourBlack, 20, 0},
    {"TimeOver", "res/game.bmp", &rcTimeOver, colourRed, 40, 0},
    {"this game's score", "res/hiscore.bmp", &rcGameScore, colourGold, 40, 0},
    {"this game's largest combo", "res/hiscore.bmp", &rcGameMaxCombo, colourGold, 40, 0},
    {"high score", "res/hiscore.bmp", &rcHiScore, colourGold, 30, 0},
    {"high score, just beaten", "res/hiscore.bmp", &rcHiScore, colourRed, 30, 0},
    {"best combo", "res/hiscore.bmp", &rcBestCombo, colourGold, 30, 0},
    {"best combo, just beaten", "res/hiscore.bmp", &rcBestCombo, colourRed, 30, 0},
    {"Congraturation!!", "res/hiscore.bmp", &rcCongrat, colourRed, 30, 0},
};

// The band a line of text covers: the rectangle's width and one cell height from
// the line's top, both clipped to the rectangle and to the visible client area.
// Against the per-channel median colour of that band every text reaches 3:1, and
// motifs keep (nearly) out: at most 2% of the band's pixels fall below 3:1.
TEST(Pictures, EveryTextReadsAgainstThePictureUnderIt) {
    const SimConfig client;
    std::map<std::string, std::vector<uint8_t>> loaded;
    for (const TextCase& c : textCases) {
        SCOPED_TRACE(std::string(c.picture) + ": " + c.text);
        if (!loaded.count(c.picture)) loaded[c.picture] = readFile(c.picture);
        const std::vector<uint8_t>& bmp = loaded[c.picture];
        ASSERT_EQ(bmp.size(), bmpHeaders + bmpStride * layoutHeight);
        const int top = c.rc->top + c.line * c.lineHeight;
        const int bottom = std::min({top + c.lineHeight, c.rc->bottom, client.clientHeight});
        const int left = std::max(c.rc->left, 0);
        const int right = std::min(c.rc->right, client.clientWidth);
        ASSERT_LT(top, bottom);
        ASSERT_LT(left, right);
        const Rgb ink = fromColour(c.colour);
        std::vector<int> reds, greens, blues;
        int poor = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const Rgb p = pixelAt(bmp, x, y);
                reds.push_back(p.r);
                greens.push_back(p.g);
                blues.push_back(p.b);
                poor += contrast(ink, p) < 3.0;
            }
        const Rgb typical = {median(reds), median(greens), median(blues)};
        EXPECT_GE(contrast(ink, typical), 3.0)
            << "median " << typical.r << "," << typical.g << "," << typical.b;
        EXPECT_LE(poor, int(reds.size()) / 50) << poor << " of " << reds.size() << " pixels";
    }
}

} // namespace
