// Paints one index record over a graphics file on a view of the window's size, and holds the
// fast decoders to the step-by-step painter. Input: a 16-byte index record, then the bytes of
// the graphics file. The record's last two bytes, which the viewer never reads, choose the
// Color 1 and Color 2 schemes (including none).
#include <GraphicsSource.h>
#include <IndexEntry.h>
#include <SpriteRenderer.h>
#include <StepByStepPainter.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The graphics bytes, read in place from the input rather than through a file, so that a
// run costs little more than the two paints (the step-by-step painter reads one byte per
// call).
class InputGraphics final : public gamedata::GraphicsSource {
public:
    InputGraphics(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override
    {
        if (offset >= m_size)
            return 0;
        const size_t n
            = out.size() < m_size - offset ? out.size() : static_cast<size_t>(m_size - offset);
        std::memcpy(out.data(), m_data + offset, n);
        return n;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace render;
    constexpr int kView = kViewSize;
    constexpr Color kBackground = PackColor(0x12, 0x34, 0x56);
    static const TGamePalette palette = CreateGamePalette();

    if (size < gamedata::kIndexRecordSize)
        return 0;
    gamedata::TIndexEntry entry;
    gamedata::ReadIndexRecord({ data, gamedata::kIndexRecordSize }, entry);
    const RemapSelection remap { data[14] % (kRemapSchemeCount + 1) - 1,
        data[15] % (kRemapSchemeCount + 1) - 1 };
    const InputGraphics graphics(
        data + gamedata::kIndexRecordSize, size - gamedata::kIndexRecordSize);

    // Kept from one input to the next: allocating and filling the views would cost more
    // than most paints.
    static std::vector<uint32_t> fastPixels(kView * kView);
    static std::vector<uint32_t> stepPixels(kView * kView);
    static std::vector<uint32_t> background;
    if (background.empty()) {
        background.resize(kView * kView);
        ViewSurface(background.data(), kView, kView, kView).Fill(kBackground);
    }
    const size_t viewBytes = background.size() * sizeof(uint32_t);
    std::memcpy(fastPixels.data(), background.data(), viewBytes);
    std::memcpy(stepPixels.data(), background.data(), viewBytes);
    ViewSurface fast(fastPixels.data(), kView, kView, kView);
    ViewSurface stepwise(stepPixels.data(), kView, kView, kView);

    const auto fastLine = PaintSprite(entry, &graphics, palette, remap, fast);
    const auto stepLine = PaintSpriteStepByStep(entry, &graphics, palette, remap, stepwise);

    if (fastLine != stepLine) {
        std::fprintf(stderr, "palette log lines differ\n");
        std::abort();
    }
    if (std::memcmp(fastPixels.data(), stepPixels.data(), viewBytes) != 0) {
        for (int i = 0; i < kView * kView; ++i) {
            if (fastPixels[i] != stepPixels[i]) {
                std::fprintf(stderr, "pixel (%d, %d) differs: %08X, step by step %08X\n", i % kView,
                    i / kView, static_cast<unsigned>(fastPixels[i]),
                    static_cast<unsigned>(stepPixels[i]));
                break;
            }
        }
        std::abort();
    }
    return 0;
}
