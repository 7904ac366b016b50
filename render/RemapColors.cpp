/*
 * Holds the two tables behind the colour schemes, both indexed by scheme number. RemapColor reads
 * the first for each palette index it translates; the second gives the one colour that stands for
 * a scheme in the selectors. The second is computed from the literals above it, so a new scheme
 * needs a row in both lists and a matching kRemapSchemeCount.
 */
#include "RemapColors.h"

#include <cstddef>

namespace render {

namespace {

// Scheme colours as 0xRRGGBB, in item order.
constexpr uint32_t kSwatchRgb[kRemapSchemeCount] = {
    0x2F403F, 0x6F807F, 0xB0C0BF, 0x7077AF, 0x8050B0, 0x0F40B0, 0x3F87DF, 0x20908F, // 0-7
    0x1F7800, 0x4F875F, 0x5F8F30, 0x40AF20, 0x809F5F, 0x808830, 0xD0A70F, 0x8F5000, // 8-15
    0xFF6F10, 0xB04700, 0xAF803F, 0x7F571F, 0x706740, 0xCF805F, 0x9F3830, 0x8F0000, // 16-23
    0xDF0007, 0xD0388F, 0xE09F9F, 0x8F0740, 0x3F4070, 0x7FCFCF, 0xFFE72F, 0x8FD0EF, // 24-31
};

// Turns the red-high literals into the red-low order of Color: scheme 0, 0x2F403F, becomes
// 0x003F402F.
constexpr std::array<Color, kRemapSchemeCount> MakeSwatchColors()
{
    std::array<Color, kRemapSchemeCount> colors {};
    for (size_t i = 0; i < colors.size(); ++i) {
        const uint32_t rgb = kSwatchRgb[i];
        // Each cast keeps only the low eight bits, which strips the higher channels after the
        // shift: 0x2F403F >> 8 is 0x2F40, and the cast leaves green, 0x40.
        colors[i] = PackColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
            static_cast<uint8_t>(rgb));
    }
    return colors;
}

} // namespace

// Low, Mid, High, and whether the distance from the range's centre is halved. Low and High
// are not always symmetric around Mid, so the clamp decides some end shades.
const std::array<RemapScheme, kRemapSchemeCount> RemapSchemes = { {
    { 4, 12, 17, false }, // 0
    { 8, 16, 21, false }, // 1
    { 11, 19, 21, false }, // 2
    { 116, 124, 129, false }, // 3
    { 152, 160, 165, false }, // 4
    { 130, 132, 137, true }, // 5
    { 128, 136, 141, false }, // 6
    { 188, 196, 201, false }, // 7
    { 94, 97, 102, false }, // 8
    { 140, 148, 153, false }, // 9
    { 68, 76, 81, false }, // 10
    { 92, 100, 105, false }, // 11
    { 80, 88, 93, false }, // 12
    { 20, 28, 33, false }, // 13
    { 44, 52, 57, false }, // 14
    { 46, 49, 54, false }, // 15
    { 176, 184, 189, false }, // 16
    { 179, 181, 186, true }, // 17
    { 32, 40, 45, false }, // 18
    { 34, 37, 42, false }, // 19
    { 216, 219, 224, false }, // 20
    { 104, 112, 117, false }, // 21
    { 56, 64, 69, false }, // 22
    { 167, 169, 174, true }, // 23
    { 164, 172, 177, false }, // 24
    { 200, 208, 213, false }, // 25
    { 60, 68, 69, false }, // 26
    { 202, 205, 210, true }, // 27
    { 118, 121, 126, true }, // 28
    { 191, 199, 201, false }, // 29
    { 46, 54, 57, false }, // 30
    { 131, 139, 141, false }, // 31
} };

// The initialiser is a constant expression, so the table is ready before any dynamic
// initialisation runs.
const std::array<Color, kRemapSchemeCount> SwatchColors = MakeSwatchColors();

} // namespace render
