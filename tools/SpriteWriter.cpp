/*
 * Encodes pictures into sprite bytes and gathers them, with their index records, in two growing
 * byte vectors that a caller then saves. An encoder's result goes to Add, which takes the entry's
 * address from the current length of the graphics bytes, or to AddData, whose returned address the
 * caller puts into records of its own. Addresses stay right because both vectors are only ever
 * appended to.
 */
#include "SpriteWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace spritewriter {

std::vector<uint8_t> EncodePlain(const Picture& picture)
{
    return picture.Pixels;
}

std::optional<std::vector<uint8_t>> EncodeRunLength(const Picture& picture)
{
    constexpr int kMaxRun = 127;
    constexpr int kMaxStartColumn = 255;

    // The table is reserved first, so out.size() is already the offset of the first row's runs: 6
    // for a picture of 3 rows.
    std::vector<uint8_t> out(static_cast<size_t>(picture.Height) * 2);
    for (int y = 0; y < picture.Height; ++y) {
        // Checked before the offset is stored in two bytes, low byte first; a larger one would
        // lose its upper bits.
        if (out.size() > 0xFFFF)
            return std::nullopt;
        out[2 * y] = static_cast<uint8_t>(out.size());
        out[2 * y + 1] = static_cast<uint8_t>(out.size() >> 8);

        size_t lastHeader = 0;
        bool anyRun = false;
        int x = 0;
        while (x < picture.Width) {
            if (picture.At(x, y) == 0) {
                ++x;
                continue;
            }
            if (x > kMaxStartColumn)
                return std::nullopt;
            int end = x;
            while (end < picture.Width && picture.At(end, y) != 0)
                ++end;
            // A segment longer than one run is cut into runs of kMaxRun from its start. When
            // that would start its last run past the last column a run can name, the first
            // run takes the remainder instead, so the last run starts as early as it can.
            const int runs = (end - x + kMaxRun - 1) / kMaxRun;
            int length = std::min(kMaxRun, end - x);
            // For columns 200 to 349 two runs are needed, and the second would start at 327. 350 -
            // 127 = 223 is allowed, so the first run takes 23 pixels and the second starts at 223.
            if (x + (runs - 1) * kMaxRun > kMaxStartColumn) {
                if (end - kMaxRun > kMaxStartColumn)
                    return std::nullopt;
                length = end - x - (runs - 1) * kMaxRun;
            }
            while (x < end) {
                lastHeader = out.size();
                out.push_back(static_cast<uint8_t>(length));
                out.push_back(static_cast<uint8_t>(x));
                for (int i = 0; i < length; ++i)
                    out.push_back(picture.At(x + i, y));
                x += length;
                length = std::min(kMaxRun, end - x);
            }
            anyRun = true;
        }
        if (!anyRun) {
            lastHeader = out.size();
            out.push_back(0);
            out.push_back(0);
        }
        // Set once the row is finished, when its last run is known; a length of at most 127 leaves
        // bit 7 free.
        out[lastHeader] |= 0x80;
    }
    return out;
}

std::vector<uint8_t> EncodePaletteData(int count, uint8_t seed)
{
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(count) * 3);
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<uint8_t>(seed + 3 * i));
        out.push_back(static_cast<uint8_t>(seed * 7 + 5 * i));
        out.push_back(static_cast<uint8_t>(255 - i));
    }
    return out;
}

void SpriteFileWriter::Add(gamedata::TIndexEntry entry, const std::vector<uint8_t>& data)
{
    // Read before the insert, while the size is still the place where the data will start.
    entry.StartAddress = static_cast<uint32_t>(m_graphics.size());
    m_graphics.insert(m_graphics.end(), data.begin(), data.end());
    AddRecord(entry);
}

uint32_t SpriteFileWriter::AddData(const std::vector<uint8_t>& data)
{
    const auto at = static_cast<uint32_t>(m_graphics.size());
    m_graphics.insert(m_graphics.end(), data.begin(), data.end());
    return at;
}

void SpriteFileWriter::AddRecord(const gamedata::TIndexEntry& entry)
{
    const gamedata::IndexRecordBytes record = gamedata::EncodeIndexRecord(entry);
    m_index.insert(m_index.end(), record.begin(), record.end());
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    // The folder error is not looked at: without its folder the stream fails to open, which the
    // check below reports.
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    file.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is buffered, so a write that fails this late still shows in the check.
    file.close();
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace spritewriter
