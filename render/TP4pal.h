#pragma once

#include <array>
#include <cstdint>

namespace render {

// A colour packed as the view's pen takes it: red in the low byte, then green, then blue,
// and a top byte of 0.
using Color = uint32_t;

constexpr Color PackColor(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<Color>(red) | (static_cast<Color>(green) << 8)
        | (static_cast<Color>(blue) << 16);
}

// One entry of a logical palette: red, green, blue and a flags byte.
struct PaletteEntry {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    uint8_t Flags = 0;
};

// The game's 256 colours, which the viewer carries itself.
extern const std::array<PaletteEntry, 256> PaletteTable;

// A logical palette built once from PaletteTable and only read back entry by entry.
class TGamePalette {
public:
    static constexpr uint16_t kVersion = 0x300;

    uint16_t Version() const { return m_version; }
    int EntryCount() const { return static_cast<int>(m_entries.size()); }
    PaletteEntry Entry(uint8_t index) const { return m_entries[index]; }

private:
    friend TGamePalette CreateGamePalette();
    uint16_t m_version = kVersion;
    std::array<PaletteEntry, 256> m_entries {};
};

TGamePalette CreateGamePalette();

// The colour of one palette entry, packed red-low with the entry's flags in the top byte.
inline Color PaletteColor(const TGamePalette& palette, uint8_t index)
{
    const PaletteEntry e = palette.Entry(index);
    return PackColor(e.Red, e.Green, e.Blue) | (static_cast<Color>(e.Flags) << 24);
}

} // namespace render
