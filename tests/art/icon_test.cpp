// The committed icon: the classic ICO the Windows build's icon group "MYICON" is
// made from, and the PNG renderings the Linux desktop takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "art_bytes.h"

namespace {

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b.at(at)) << 24 | uint32_t(b.at(at + 1)) << 16 | uint32_t(b.at(at + 2)) << 8 |
           uint32_t(b.at(at + 3));
}

size_t rowBytes(uint32_t width, uint32_t bits) {
    return (width * bits + 31) / 32 * 4;
}

struct IconImage {
    uint32_t size, bits;
};
const IconImage iconImages[] = {{32, 4}, {32, 8}, {16, 4}};

// Directory, then per image: the entry, its BITMAPINFOHEADER (height doubled for the
// two masks), a full palette, the colour bits and the AND mask, packed back to back.
TEST(Icon, HoldsThreeClassicImagesInOrder) {
    const std::vector<uint8_t> ico = readFile("res/icon.ico");
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(le16(ico, 0), 0);
    EXPECT_EQ(le16(ico, 2), 1); // icon, not cursor
    ASSERT_EQ(le16(ico, 4), 3);
    size_t expectedOffset = 6 + 16 * 3;
    for (size_t i = 0; i < 3; ++i) {
        const IconImage want = iconImages[i];
        SCOPED_TRACE("image " + std::to_string(i));
        const size_t entry = 6 + 16 * i;
        EXPECT_EQ(ico.at(entry), want.size);
        EXPECT_EQ(ico.at(entry + 1), want.size);
        EXPECT_EQ(ico.at(entry + 2), want.bits < 8 ? 1u << want.bits : 0u); // colour count
        EXPECT_EQ(le16(ico, entry + 4), 1);                                 // planes
        EXPECT_EQ(le16(ico, entry + 6), want.bits);
        const size_t palette = 4u << want.bits;
        const size_t xorBytes = rowBytes(want.size, want.bits) * want.size;
        const size_t andBytes = rowBytes(want.size, 1) * want.size;
        const size_t bytes = le32(ico, entry + 8), at = le32(ico, entry + 12);
        EXPECT_EQ(bytes, 40 + palette + xorBytes + andBytes);
        EXPECT_EQ(at, expectedOffset);
        ASSERT_LE(at + bytes, ico.size());
        expectedOffset = at + bytes;

        EXPECT_EQ(le32(ico, at), 40u);
        EXPECT_EQ(le32(ico, at + 4), want.size);
        EXPECT_EQ(le32(ico, at + 8), 2 * want.size);
        EXPECT_EQ(le16(ico, at + 12), 1);
        EXPECT_EQ(le16(ico, at + 14), want.bits);
        EXPECT_EQ(le32(ico, at + 16), 0u); // BI_RGB
        EXPECT_EQ(le32(ico, at + 32), 0u); // colours used: the full palette

        // The mask gives the icon a shape, and every transparent pixel's colour is
        // black, so that the screen shows through unchanged.
        const size_t pixels = at + 40 + palette, mask = pixels + xorBytes;
        int clear = 0, strayColour = 0;
        for (uint32_t y = 0; y < want.size; ++y)
            for (uint32_t x = 0; x < want.size; ++x) {
                if (!(ico.at(mask + y * rowBytes(want.size, 1) + x / 8) >> (7 - x % 8) & 1))
                    continue;
                ++clear;
                const uint32_t bit = x * want.bits;
                const uint32_t value =
                    ico.at(pixels + y * rowBytes(want.size, want.bits) + bit / 8) >>
                        (8 - want.bits - bit % 8) &
                    ((1u << want.bits) - 1);
                const size_t colour = at + 40 + 4 * value;
                strayColour += ico.at(colour) | ico.at(colour + 1) | ico.at(colour + 2);
            }
        EXPECT_GT(clear, 0);
        EXPECT_LT(clear, int(want.size * want.size) / 2);
        EXPECT_EQ(strayColour, 0);
    }
    EXPECT_EQ(expectedOffset, ico.size());
}

TEST(Icon, DesktopRenderingsArePngsOfTheirNamedSizeWithAlpha) {
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (uint32_t size : {16u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string name = "res/icons/kelmora-typing-" + std::to_string(size) + ".png";
        SCOPED_TRACE(name);
        const std::vector<uint8_t> png = readFile(name);
        ASSERT_GE(png.size(), 33u);
        EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
        EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
        EXPECT_EQ(be32(png, 16), size);
        EXPECT_EQ(be32(png, 20), size);
        EXPECT_EQ(png[24], 8); // bits per channel
        EXPECT_EQ(png[25], 6); // RGBA
    }
}

} // namespace
