/*
 * Checks the 256-entry palette and the remapping that turns indices of two special ranges into a
 * scheme's colours. The palette tests compare single entries, as RRGGBB text where that makes a
 * failure readable. The remap tests give RemapColor an index and a pair of schemes, one for each
 * range, and look at the index that comes back. Fixed examples pin down the arithmetic, and the
 * loops after them go through the whole scheme list to hold its limits.
 */
#include "RenderTestSupport.h"

#include <RemapColors.h>
#include <TP4pal.h>
#include <gtest/gtest.h>

using namespace render;
using rendertest::Rgb;

namespace {

TEST(Palette, ColorsOfKnownIndices)
{
    const TGamePalette palette = CreateGamePalette();
    const struct {
        uint8_t index;
        const char* rgb;
    } cases[] = {
        { 0, "000000" },
        { 255, "000000" },
        { 226, "FF00FF" },
        { 10, "172323" },
        { 64, "A33B3B" },
        { 131, "002797" },
        { 245, "273B97" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rgb(PaletteColor(palette, c.index)), c.rgb) << "index " << int(c.index);

    // Red sits in the low byte and the top byte is the entry's flags, 0.
    EXPECT_EQ(PaletteColor(palette, 10), 0x00232317u);
}

// The game keeps the first ten and the last ten entries black; every other entry has a
// colour, so a table shifted or cut short by one entry shows here.
TEST(Palette, BlackOnlyAtBothEnds)
{
    const TGamePalette palette = CreateGamePalette();
    EXPECT_EQ(palette.Version(), 0x300);
    ASSERT_EQ(palette.EntryCount(), 256);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int i = 0; i < 256; ++i) {
        const uint8_t index = static_cast<uint8_t>(i);
        const bool black = i <= 9 || i >= 246;
        EXPECT_EQ(PaletteColor(palette, index) == 0, black) << "entry " << i;
        EXPECT_EQ(palette.Entry(index).Flags, 0) << "entry " << i;
    }
}

struct RemapCase {
    const char* name;
    int color1;
    int color2;
    uint8_t index;
    uint8_t expected;
};

TEST(RemapColor, Cases)
{
    // Color 1 covers 243 to 254 around 249, Color 2 covers 202 to 213 around 208. An index keeps
    // its distance from the centre: under scheme 22, 243 lies 6 below 249 and gives 64 - 6 = 58.
    // Scheme 5, centred on 132, halves the distance toward zero first: 246 lies 3 below, -3 / 2 is
    // -1, and the result is 131. For 243 the sum is 129, which Low raises to 130.
    const RemapCase cases[] = {
        { "start-up, Color 1 centre", 22, 11, 249, 64 },
        { "start-up, Color 1 low end", 22, 11, 243, 58 },
        { "start-up, Color 1 high end", 22, 11, 254, 69 },
        { "start-up, Color 2 centre", 22, 11, 208, 100 },
        { "start-up, Color 2 low end", 22, 11, 202, 94 },
        { "start-up, Color 2 high end", 22, 11, 213, 105 },
        { "scheme 2 clamps to High", 2, 11, 254, 21 },
        { "scheme 2 low end", 2, 11, 243, 13 },
        { "scheme 5 halves and clamps to Low", 5, 11, 243, 130 },
        { "scheme 5 halves -3 toward zero", 5, 11, 246, 131 },
        { "scheme 5 high end", 5, 11, 254, 134 },
        { "scheme 5 halves -1 to 0", 5, 11, 248, 132 },
        { "scheme 27 on Color 2, -5 halved", 22, 27, 203, 203 },
        { "scheme 26 on Color 2", 22, 26, 209, 69 },
        { "scheme 26 clamps to High", 22, 26, 210, 69 },
        { "scheme 26 low end", 22, 26, 202, 62 },
        { "scheme 25 into the Color 2 range, low", 25, 11, 243, 202 },
        { "scheme 25 into the Color 2 range, high", 25, 11, 254, 213 },
        { "Color 1 without a scheme", kNoSchemeChosen, 11, 249, 249 },
        { "Color 2 still remaps when Color 1 has none", kNoSchemeChosen, 11, 208, 100 },
        { "Color 2 without a scheme", 22, kNoSchemeChosen, 208, 208 },
        { "a scheme number past the list counts as none", 32, 11, 249, 249 },
    };
    for (const RemapCase& c : cases) {
        const RemapSelection selection { c.color1, c.color2 };
        EXPECT_EQ(int(RemapColor(c.index, selection)), int(c.expected)) << c.name;
    }
}

TEST(RemapColor, IndicesOutsideTheRangesStayWhateverTheSchemes)
{
    for (int scheme = kNoSchemeChosen; scheme < kRemapSchemeCount; ++scheme) {
        // The Color 2 scheme counts down while the Color 1 scheme counts up, so the pairs vary.
        // The indices tested include the neighbours just outside both ranges: 201 and 214, 242 and
        // 255.
        const RemapSelection selection { scheme, kRemapSchemeCount - 1 - scheme };
        for (const uint8_t index : { 0, 1, 201, 214, 242, 255 })
            EXPECT_EQ(RemapColor(index, selection), index) << "scheme " << scheme;
    }
}

TEST(RemapColor, NoSchemeLandsInTheColor1Range)
{
    for (int scheme = 0; scheme < kRemapSchemeCount; ++scheme) {
        const RemapSelection selection { scheme, scheme };
        for (int index = 202; index <= 254; ++index) {
            const uint8_t v = RemapColor(static_cast<uint8_t>(index), selection);
            // Indices 214 to 242 lie between the two ranges and are not remapped, so a scheme's
            // Low and High say nothing about them.
            const bool remapped = index <= 213 || index >= 243;
            if (remapped) {
                EXPECT_FALSE(v >= 243 && v <= 254) << "scheme " << scheme << " index " << index;
                EXPECT_GE(v, RemapSchemes[static_cast<size_t>(scheme)].Low);
                EXPECT_LE(v, RemapSchemes[static_cast<size_t>(scheme)].High);
            }
        }
    }
}

TEST(RemapColor, SwatchesArePackedRedLow)
{
    EXPECT_EQ(Rgb(SwatchColors[0]), "2F403F");
    EXPECT_EQ(SwatchColors[24], 0x0700DFu); // DF0007
    EXPECT_EQ(Rgb(SwatchColors[31]), "8FD0EF");
}

} // namespace
