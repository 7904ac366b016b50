#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace gamedata {

// Random-access bytes of the sprite graphics file. The renderer reads through this, so it
// can draw from the open file, or from bytes in memory in tests, fuzzing and benchmarks.
class GraphicsSource {
public:
    virtual ~GraphicsSource() = default;

    // Reads up to out.size() bytes starting at `offset`; returns how many arrived. Past the
    // end fewer bytes, possibly none, arrive: a read never fails otherwise.
    virtual size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const = 0;
};

// Graphics bytes held in memory.
class MemoryGraphics final : public GraphicsSource {
public:
    explicit MemoryGraphics(std::vector<uint8_t> bytes)
        : m_bytes(std::move(bytes))
    {
    }

    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override;
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace gamedata
