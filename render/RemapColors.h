#pragma once

#include "TP4pal.h"

#include <array>
#include <cstdint>

namespace render {

// Two ranges of palette indices stand for colours chosen at display time. Each range is
// translated through one of 32 schemes; the schemes' item numbers are those of the two
// colour selectors in the window.
struct RemapScheme {
    uint8_t Low;
    uint8_t Mid;
    uint8_t High;
    bool HalfStep; // the distance from the range's centre is halved (toward zero)
};

inline constexpr int kRemapSchemeCount = 32;
inline constexpr int kNoSchemeChosen = -1;

extern const std::array<RemapScheme, kRemapSchemeCount> RemapSchemes;
// The colour that stands for each scheme in the selectors.
extern const std::array<Color, kRemapSchemeCount> SwatchColors;

// The current item of each selector (kNoSchemeChosen when a selector has none).
struct RemapSelection {
    int Color1Scheme = 22; // palette indices 243 to 254, centre 249
    int Color2Scheme = 11; // palette indices 202 to 213, centre 208
};

uint8_t RemapColor(uint8_t index, const RemapSelection& selection);

} // namespace render
