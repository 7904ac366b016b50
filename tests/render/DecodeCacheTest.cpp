#include <DecodeCache.h>
#include <GraphicsSource.h>
#include <WholeImage.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace render;
using gamedata::MemoryGraphics;
using gamedata::TIndexEntry;

namespace {

// Graphics of 64 plain 16 x 16 images, image n all of index n + 1, at 256 * n.
constexpr int kSide = 16;
constexpr int kImages = 64;

const MemoryGraphics& Graphics()
{
    static const MemoryGraphics graphics([] {
        std::vector<uint8_t> bytes;
        for (int n = 0; n < kImages; ++n)
            bytes.insert(bytes.end(), kSide * kSide, static_cast<uint8_t>(n + 1));
        return bytes;
    }());
    return graphics;
}

TIndexEntry Record(int64_t n)
{
    return { static_cast<uint32_t>(n * kSide * kSide), kSide, kSide, 0, 0, gamedata::kFlagsPlain };
}

DecodeCache::Image Decode(DecodeCache& cache, int64_t entry, uint64_t files = 1)
{
    return cache.Decode(files, entry, Record(entry), &Graphics());
}

size_t OneDecodeBytes()
{
    DecodeCache probe;
    Decode(probe, 0);
    return probe.Bytes();
}

class Picture final : public DerivedPicture {
public:
    explicit Picture(size_t bytes)
        : m_bytes(bytes)
    {
    }
    size_t MemoryBytes() const override { return m_bytes; }

private:
    size_t m_bytes;
};

} // namespace

TEST(DecodeCache, DecodesEachEntryOfEachSetOfFilesOnce)
{
    DecodeCache cache;
    const DecodeCache::Image first = Decode(cache, 5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CodeAt(3, 4), 6);
    EXPECT_EQ(first->Entry(), Record(5));
    EXPECT_EQ(Decode(cache, 5), first);
    EXPECT_EQ(cache.Find(1, 5), first);
    EXPECT_EQ(cache.DecodeCount(), 1);

    // Other files, or another entry, are never answered by it.
    EXPECT_EQ(cache.Find(2, 5), nullptr);
    EXPECT_EQ(cache.Find(1, 6), nullptr);
    const DecodeCache::Image other = Decode(cache, 5, 2);
    EXPECT_NE(other, first);
    EXPECT_EQ(cache.DecodeCount(), 2);

    // Nothing loaded: an image that draws nothing, kept like any other.
    const DecodeCache::Image none = cache.Decode(3, 0, Record(0), nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->CodeAt(0, 0), WholeImage::kBackgroundCode);
}

TEST(DecodeCache, StaysWithinItsAllowanceDroppingWhatWasUsedLongestAgo)
{
    const size_t one = OneDecodeBytes();
    DecodeCache cache(3 * one + one / 2);
    for (int64_t entry = 0; entry < 3; ++entry)
        Decode(cache, entry);
    EXPECT_EQ(cache.EntryCount(), 3u);
    Decode(cache, 0); // used again: entry 1 is now the one used longest ago
    Decode(cache, 3);
    EXPECT_LE(cache.Bytes(), cache.AllowanceBytes());
    EXPECT_EQ(cache.EntryCount(), 3u);
    EXPECT_NE(cache.Find(1, 0), nullptr);
    EXPECT_EQ(cache.Find(1, 1), nullptr);
    EXPECT_NE(cache.Find(1, 2), nullptr);
    EXPECT_NE(cache.Find(1, 3), nullptr);

    // A whole screenful more passes through it without ever holding more.
    for (int64_t entry = 0; entry < kImages; ++entry) {
        Decode(cache, entry);
        ASSERT_LE(cache.Bytes(), cache.AllowanceBytes()) << "after entry " << entry;
    }
    // Entry 0 was still kept at its turn; every later one had gone by its own.
    EXPECT_EQ(cache.DecodeCount(), 3 + 1 + kImages - 1);
}

TEST(DecodeCache, DerivedPicturesAreKeptBesideTheirDecodeAndGoWithIt)
{
    const size_t one = OneDecodeBytes();
    DecodeCache cache(4 * one);
    const DecodeCache::DerivedKey small { 32, 0, 0, 0 };
    const DecodeCache::DerivedKey large { 64, 0, 0, 0 };

    // None for an entry whose decode is not kept.
    cache.KeepDerived(1, 0, small, std::make_shared<Picture>(10));
    EXPECT_EQ(cache.FindDerived(1, 0, small), nullptr);
    EXPECT_EQ(cache.Bytes(), 0u);

    Decode(cache, 0);
    auto picture = std::make_shared<Picture>(one);
    cache.KeepDerived(1, 0, small, picture);
    EXPECT_EQ(cache.FindDerived(1, 0, small), picture);
    EXPECT_EQ(cache.FindDerived(1, 0, large), nullptr);
    EXPECT_EQ(cache.FindDerived(2, 0, small), nullptr);
    EXPECT_EQ(cache.Bytes(), 2 * one);

    // The picture counts against the allowance: with it, two more decodes fill it. The next
    // one takes entry 0's decode, which its picture no longer needs, and leaves the picture.
    Decode(cache, 1);
    Decode(cache, 2);
    EXPECT_NE(cache.Find(1, 0), nullptr);
    Decode(cache, 3);
    EXPECT_EQ(cache.Find(1, 0), nullptr);
    EXPECT_EQ(cache.FindDerived(1, 0, small), picture);
    EXPECT_EQ(cache.Bytes(), 4 * one);

    // Asked for again, the decode is made anew beside the picture, and entry 1, now the
    // oldest, lets go of its decode and goes (it has no picture).
    const int64_t decodes = cache.DecodeCount();
    EXPECT_NE(Decode(cache, 0), nullptr);
    EXPECT_EQ(cache.DecodeCount(), decodes + 1);
    EXPECT_EQ(cache.FindDerived(1, 0, small), picture);
    EXPECT_EQ(cache.Find(1, 1), nullptr);
    EXPECT_EQ(cache.Bytes(), 4 * one);

    // Once its decode went, entry 0's picture outlasts the decodes used after it.
    Decode(cache, 4); // entry 2 goes
    Decode(cache, 5); // entry 3 goes
    Decode(cache, 6); // entry 0 lets go of its decode
    EXPECT_EQ(cache.Find(1, 0), nullptr); // (FindDerived would count as a use)
    EXPECT_EQ(cache.Bytes(), 4 * one);
    Decode(cache, 7); // entry 4 goes, used after entry 0 but holding only a decode
    EXPECT_EQ(cache.Find(1, 4), nullptr);
    EXPECT_EQ(cache.FindDerived(1, 0, small), picture);
    EXPECT_EQ(cache.Bytes(), 4 * one);
}

TEST(DecodeCache, PicturesOutlastEveryDecodeUntilTheyAlonePassTheAllowance)
{
    // A screenful of cells, each made from its own decode, many more decodes than the
    // allowance holds: every cell stays, and only the decodes go.
    const size_t one = OneDecodeBytes();
    DecodeCache cache(4 * one);
    const DecodeCache::DerivedKey cell { 1, 0, 0, 0 };
    std::vector<std::shared_ptr<Picture>> cells;
    for (int64_t entry = 0; entry < 40; ++entry) {
        Decode(cache, entry);
        cells.push_back(std::make_shared<Picture>(one / 16));
        cache.KeepDerived(1, entry, cell, cells.back());
        ASSERT_LE(cache.Bytes(), cache.AllowanceBytes()) << "after entry " << entry;
    }
    for (int64_t entry = 0; entry < 40; ++entry)
        EXPECT_EQ(cache.FindDerived(1, entry, cell), cells[static_cast<size_t>(entry)]) << entry;
    EXPECT_EQ(cache.DecodeCount(), 40);

    // Pictures that alone pass it: those used longest ago go with their entries.
    for (int64_t entry = 40; entry < 45; ++entry) {
        Decode(cache, entry);
        cache.KeepDerived(1, entry, cell, std::make_shared<Picture>(one));
        ASSERT_LE(cache.Bytes(), cache.AllowanceBytes()) << "after entry " << entry;
    }
    EXPECT_EQ(cache.FindDerived(1, 40, cell), nullptr);
    EXPECT_NE(cache.FindDerived(1, 44, cell), nullptr);
}

TEST(DecodeCache, KeepsAFewPicturesPerEntry)
{
    DecodeCache cache;
    Decode(cache, 0);
    const size_t decodeBytes = cache.Bytes();
    for (uint64_t side = 1; side <= DecodeCache::kDerivedPerEntry + 1; ++side)
        cache.KeepDerived(1, 0, { side, 0, 0, 0 }, std::make_shared<Picture>(100));
    EXPECT_EQ(cache.FindDerived(1, 0, { 1, 0, 0, 0 }), nullptr); // the oldest went
    for (uint64_t side = 2; side <= DecodeCache::kDerivedPerEntry + 1; ++side)
        EXPECT_NE(cache.FindDerived(1, 0, { side, 0, 0, 0 }), nullptr) << side;
    EXPECT_EQ(cache.Bytes(), decodeBytes + 100 * DecodeCache::kDerivedPerEntry);

    // The same key again replaces its picture.
    auto again = std::make_shared<Picture>(40);
    cache.KeepDerived(1, 0, { 2, 0, 0, 0 }, again);
    EXPECT_EQ(cache.FindDerived(1, 0, { 2, 0, 0, 0 }), again);
    EXPECT_EQ(cache.Bytes(), decodeBytes + 100 * (DecodeCache::kDerivedPerEntry - 1) + 40);
}

TEST(DecodeCache, ForgetsOtherFiles)
{
    DecodeCache cache;
    Decode(cache, 0, 1);
    Decode(cache, 1, 1);
    Decode(cache, 0, 2);
    cache.KeepOnlyFiles(2);
    EXPECT_EQ(cache.Find(1, 0), nullptr);
    EXPECT_EQ(cache.Find(1, 1), nullptr);
    EXPECT_NE(cache.Find(2, 0), nullptr);
    EXPECT_EQ(cache.Bytes(), OneDecodeBytes());
    cache.Clear();
    EXPECT_EQ(cache.EntryCount(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
}

TEST(DecodeCache, ForgetsOneKindOfPictureAndKeepsTheDecodes)
{
    DecodeCache cache;
    Decode(cache, 0);
    Decode(cache, 1);
    const size_t decodes = cache.Bytes();
    cache.KeepDerived(1, 0, { 7, 32, 0, 0 }, std::make_shared<Picture>(100));
    cache.KeepDerived(1, 1, { 7, 64, 0, 0 }, std::make_shared<Picture>(200));
    cache.KeepDerived(1, 1, { 8, 64, 0, 0 }, std::make_shared<Picture>(50));
    EXPECT_EQ(cache.DerivedBytes(7), 300u);
    cache.ForgetDerived(7);
    EXPECT_EQ(cache.DerivedBytes(7), 0u);
    EXPECT_EQ(cache.FindDerived(1, 1, { 7, 64, 0, 0 }), nullptr);
    EXPECT_NE(cache.FindDerived(1, 1, { 8, 64, 0, 0 }), nullptr);
    EXPECT_EQ(cache.Bytes(), decodes + 50);
    EXPECT_NE(cache.Find(1, 0), nullptr);
}
