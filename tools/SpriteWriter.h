#pragma once

#include <IndexEntry.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes sprite index and graphics files: used by the demo installation and by the tests'
// fixtures, so both draw their pictures with the same encoders the viewer decodes.
namespace spritewriter {

// A picture of palette indices, row by row from the top; 0 is transparent.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;

    Picture() = default;
    Picture(int width, int height, uint8_t fill = 0)
        : Width(width)
        , Height(height)
        , Pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill)
    {
    }
    uint8_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
    uint8_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// Rows of Width bytes, top row first.
std::vector<uint8_t> EncodePlain(const Picture& picture);

// A row table of 16-bit offsets, then each row's runs of opaque pixels: a header byte
// (bit 7 marks the row's last run, bits 0-6 the run's length), the run's first column and
// its pixels. A row with no opaque pixel is one empty run. Transparent pixels are left out,
// so the picture decodes to the same pixels as its plain form. Nothing when the picture
// cannot be stored this way: a run must start at column 255 or less (so an opaque stretch
// can reach column 381 at most), and every row must start within 65535 bytes of the entry's
// start.
std::optional<std::vector<uint8_t>> EncodeRunLength(const Picture& picture);

// Filler data for a palette entry: three bytes per colour. The viewer only logs palette
// entries and never reads their data.
std::vector<uint8_t> EncodePaletteData(int count, uint8_t seed);

// Builds an index and its graphics file entry by entry.
class SpriteFileWriter {
public:
    // Appends `data` to the graphics file and a record for it to the index; the record's
    // StartAddress is set to where the data landed.
    void Add(gamedata::TIndexEntry entry, const std::vector<uint8_t>& data);

    // A record whose StartAddress is given as it stands, with no data written.
    void AddRecord(const gamedata::TIndexEntry& entry);

    // Appends bytes to the graphics file that no record names (filler, or data whose records
    // are added with AddRecord); returns where they landed.
    uint32_t AddData(const std::vector<uint8_t>& data);

    const std::vector<uint8_t>& Index() const { return m_index; }
    const std::vector<uint8_t>& Graphics() const { return m_graphics; }
    size_t EntryCount() const { return m_index.size() / gamedata::kIndexRecordSize; }

private:
    std::vector<uint8_t> m_index;
    std::vector<uint8_t> m_graphics;
};

// Writes bytes to a file, creating its folders. Returns false with a reason on failure.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

} // namespace spritewriter
