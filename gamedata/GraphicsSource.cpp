/*
 * Serves reads from memory, clamped to the bytes held.
 */
#include "GraphicsSource.h"

#include <algorithm>

namespace gamedata {

size_t MemoryGraphics::ReadAt(uint64_t offset, std::span<uint8_t> out) const
{
    if (offset >= m_bytes.size())
        return 0;
    // Cannot wrap after the check above: 10 bytes, offset 8, room for 4 gives 2.
    const size_t n = std::min<uint64_t>(out.size(), m_bytes.size() - offset);
    std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset), n, out.begin());
    return n;
}

} // namespace gamedata
