#pragma once

#include "SpriteRenderer.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace render {

// The decoders written out one step at a time: one byte per read, RemapColor and
// PaletteColor for every pixel, then a pen choice and a single pixel. It paints the same
// pixels as PaintSprite and follows the same rules where the data ends or a row runs on
// (kMaxRunsPerRow); rows wholly above or below the view are passed over, as every pixel of
// theirs would be clipped. Tests and the fuzz target hold PaintSprite to it, and the
// benchmarks measure it as the baseline. `Surface` provides Width(), Height(),
// SetPenColor(Color) and a clipping SetPixel(int x, int y).
template<class Surface>
std::optional<std::string> PaintSpriteStepByStep(const gamedata::TIndexEntry& entry,
    const gamedata::GraphicsSource* graphics, const TGamePalette& palette,
    const RemapSelection& remap, Surface& surface)
{
    const bool plain
        = entry.Flags == gamedata::kFlagsPlain || entry.Flags == gamedata::kFlagsPlainAlt;
    const bool runLength
        = entry.Flags == gamedata::kFlagsRunLength || entry.Flags == gamedata::kFlagsRunLengthAlt;
    if (entry.Flags == gamedata::kFlagsPalette)
        return PaletteLogLine(entry);
    if ((!plain && !runLength) || graphics == nullptr)
        return std::nullopt;

    const ViewOrigin origin = PlaceEntry(entry, surface.Width(), surface.Height());
    const int64_t left = origin.X + entry.Xoff;
    const int64_t top = origin.Y + entry.Yoff;
    const uint64_t start = entry.StartAddress;
    uint64_t position = start;

    auto readByte = [&](uint8_t& b) {
        if (graphics->ReadAt(position, std::span<uint8_t>(&b, 1)) != 1)
            return false;
        ++position;
        return true;
    };
    auto readU16 = [&](uint16_t& v) {
        uint8_t low = 0;
        uint8_t high = 0;
        if (!readByte(low) || !readByte(high))
            return false;
        v = static_cast<uint16_t>(low | (high << 8));
        return true;
    };
    auto paint = [&](int64_t x, int64_t y, uint8_t b) {
        surface.SetPenColor(PaletteColor(palette, RemapColor(b, remap)));
        if (x >= INT_MIN && x <= INT_MAX && y >= INT_MIN && y <= INT_MAX)
            surface.SetPixel(static_cast<int>(x), static_cast<int>(y));
    };
    auto rowInView = [&](int64_t y) { return y >= 0 && y < surface.Height(); };

    if (plain) {
        for (int64_t row = 0; row < entry.Height; ++row) {
            if (!rowInView(top + row))
                continue;
            position = start + static_cast<uint64_t>(row * entry.Width);
            for (int64_t column = 0; column < entry.Width; ++column) {
                uint8_t b = 0;
                if (!readByte(b))
                    return std::nullopt;
                if (b != 0)
                    paint(left + column, top + row, b);
            }
        }
        return std::nullopt;
    }

    uint16_t first = 0;
    if (!readU16(first))
        return std::nullopt;
    const int64_t rowCount = first / 2;
    for (int64_t row = 0; row < rowCount; ++row) {
        const int64_t y = top + row;
        if (!rowInView(y))
            continue;
        position = start + static_cast<uint64_t>(2 * row);
        uint16_t rowOffset = 0;
        if (!readU16(rowOffset))
            return std::nullopt;
        position = start + rowOffset;
        for (int run = 0; run < kMaxRunsPerRow; ++run) {
            uint8_t header = 0;
            uint8_t column = 0;
            if (!readByte(header) || !readByte(column))
                break;
            int64_t x = left + column;
            const int length = header & 0x7F;
            bool ended = false;
            for (int i = 0; i < length && !ended; ++i) {
                uint8_t b = 0;
                ended = !readByte(b);
                if (!ended)
                    paint(x++, y, b);
            }
            if (ended || (header & 0x80) != 0)
                break;
        }
    }
    return std::nullopt;
}

} // namespace render
