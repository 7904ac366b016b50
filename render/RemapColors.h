#pragma once

#include "TP4pal.h"

#include <array>
#include <cstddef>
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

// The two remap ranges and their centre indices; every other index stays as it is.
inline constexpr int kColor1First = 243;
inline constexpr int kColor1Last = 254;
inline constexpr int kColor1Centre = 249;
inline constexpr int kColor2First = 202;
inline constexpr int kColor2Last = 213;
inline constexpr int kColor2Centre = 208;

// Which remap range an index lies in, if any.
enum class RemapRange { None, Color1, Color2 };

constexpr RemapRange RangeOf(uint8_t index)
{
    if (index >= kColor1First && index <= kColor1Last)
        return RemapRange::Color1;
    if (index >= kColor2First && index <= kColor2Last)
        return RemapRange::Color2;
    return RemapRange::None;
}

// The scheme the selection chooses for a range (kNoSchemeChosen for RemapRange::None).
constexpr int SchemeOf(RemapRange range, const RemapSelection& selection)
{
    switch (range) {
    case RemapRange::Color1:
        return selection.Color1Scheme;
    case RemapRange::Color2:
        return selection.Color2Scheme;
    case RemapRange::None:
        break;
    }
    return kNoSchemeChosen;
}

// Translates an index of either range through its selector's scheme: the distance from the
// range's centre (halved toward zero for a half-step scheme) is added to the scheme's Mid,
// then the result is held to High and then to Low. An index outside both ranges, or one
// whose selector has no scheme, is returned as it is; a scheme number outside the list
// counts as none rather than reading past the table.
inline uint8_t RemapColor(uint8_t index, const RemapSelection& selection)
{
    int scheme;
    int centre;
    if (index >= kColor1First && index <= kColor1Last) {
        scheme = selection.Color1Scheme;
        centre = kColor1Centre;
    } else if (index >= kColor2First && index <= kColor2Last) {
        scheme = selection.Color2Scheme;
        centre = kColor2Centre;
    } else {
        return index;
    }
    if (scheme < 0 || scheme >= kRemapSchemeCount)
        return index;

    const RemapScheme& s = RemapSchemes[static_cast<size_t>(scheme)];
    int d = index - centre; // -6 to +5
    if (s.HalfStep)
        d /= 2; // truncates toward zero: -5 gives -2
    uint8_t v = static_cast<uint8_t>(s.Mid + d);
    if (v > s.High)
        v = s.High;
    if (v < s.Low)
        v = s.Low;
    return v;
}

} // namespace render
