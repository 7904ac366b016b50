#include "RenderTestSupport.h"

#include <FrameScene.h>
#include <GraphicsSource.h>
#include <PlaybackRun.h>
#include <SpriteRenderer.h>
#include <SpriteWriter.h>
#include <WholeImage.h>
#include <gtest/gtest.h>
#include <memory>

using namespace render;
using gamedata::MemoryGraphics;
using gamedata::TIndexEntry;
using spritewriter::Picture;

namespace {

const TGamePalette kPalette = CreateGamePalette();
constexpr Color kBackground = rendertest::TestView::kBackground;

TIndexEntry Entry(uint16_t flags, int width, int height, int xoff, int yoff)
{
    return { 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
        static_cast<int16_t>(xoff), static_cast<int16_t>(yoff), flags };
}

// A picture whose pixels differ from frame to frame, with transparent holes.
Picture FramePicture(int width, int height, int frame)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.At(x, y) = (x + y + frame) % 5 == 0
                ? 0
                : static_cast<uint8_t>(100 + (x * 3 + y + frame * 7) % 90);
    return p;
}

// One decoded frame with the bytes it was decoded from.
struct Frame {
    TIndexEntry Record;
    std::unique_ptr<MemoryGraphics> Graphics;
    WholeImage Image;
};

Frame MakeFrame(const TIndexEntry& record, const Picture& picture)
{
    Frame f { record, nullptr, {} };
    const bool runs = KindOfEntry(record.Flags) == EntryKind::RunLength;
    f.Graphics = std::make_unique<MemoryGraphics>(
        runs ? *spritewriter::EncodeRunLength(picture) : picture.Pixels);
    f.Image = DecodeWholeImage(record, f.Graphics.get());
    return f;
}

// The colour a scene code stands for, as the magnifier's colours give it.
Color CodeColour(uint16_t code)
{
    if (code < 256)
        return PaletteColor(kPalette, RemapColor(static_cast<uint8_t>(code), {}));
    return kBackground;
}

} // namespace

TEST(PlaybackRun, EntriesFromTheCurrentOneToTheIndexEnd)
{
    const struct {
        const char* name;
        int64_t first;
        int frames;
        int64_t last;
        int count;
    } cases[] = {
        { "a whole run", 1230, 8, 69916, 8 },
        { "ending on the last entry", 69909, 8, 69916, 8 },
        { "cut by the index's end", 69912, 8, 69916, 5 },
        { "the last entry alone", 69916, 8, 69916, 1 },
        { "the largest run", 0, 256, 1000, 256 },
        { "an index of one entry", 0, 2, 0, 1 },
        { "beyond the last entry", 10, 8, 9, 0 },
        { "an empty index", 0, 8, -1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunEntries run = EntriesOfRun(c.first, c.frames, c.last);
        EXPECT_EQ(run.Count, c.count);
        if (c.count > 0) {
            EXPECT_EQ(run.EntryAt(0), c.first);
            EXPECT_EQ(run.EntryAt(run.Count - 1), c.first + c.count - 1);
            EXPECT_LE(run.EntryAt(run.Count - 1), c.last);
        }
    }
}

TEST(PlaybackRun, FramesLoopBothWays)
{
    const RunEntries run = EntriesOfRun(100, 8, 500);
    EXPECT_EQ(run.Moved(0, 1), 1);
    EXPECT_EQ(run.Moved(7, 1), 0);
    EXPECT_EQ(run.Moved(0, -1), 7);
    EXPECT_EQ(run.Moved(3, -11), 0);
    EXPECT_EQ(run.Moved(2, 8 * 1000 + 3), 5);
    EXPECT_EQ(run.Previous(0), 7);
    EXPECT_EQ(run.Previous(5), 4);
    const RunEntries one = EntriesOfRun(500, 8, 500);
    EXPECT_EQ(one.Moved(0, 1), 0);
    EXPECT_EQ(one.Previous(0), 0);
}

// Frames of different offsets and sizes, in both formats, each drawn in the run's scene: every
// scene pixel is what the main view's renderer paints with the hot spot at the view's
// centre, so every frame's hot spot is on the same point and its pixels where its offsets put
// them; the run's area holds every frame's box, pixels and hot spot.
TEST(PlaybackRun, EveryFrameSitsOnTheCommonHotSpot)
{
    const TIndexEntry records[] = {
        Entry(gamedata::kFlagsPlain, 30, 20, -15, -10),
        Entry(gamedata::kFlagsRunLength, 36, 24, -10, -23),
        Entry(gamedata::kFlagsPlain, 12, 40, 4, -30),
        Entry(gamedata::kFlagsRunLength, 50, 8, -60, 5),
        Entry(gamedata::kFlagsPlainAlt, 1, 1, 0, 0),
        Entry(gamedata::kFlagsRunLengthAlt, 20, 20, 25, 25),
    };
    std::vector<Frame> frames;
    RunGeometry geometry;
    for (size_t i = 0; i < std::size(records); ++i) {
        frames.push_back(MakeFrame(
            records[i], FramePicture(records[i].Width, records[i].Height, static_cast<int>(i))));
        geometry.Add(frames.back().Image);
    }
    const ImageRect area = geometry.Area();
    // From column -60 (the fourth frame's left edge) to 45 (the sixth's right), rows -30 to
    // 45.
    EXPECT_EQ(area, (ImageRect { -60, -30, 105, 75 }));
    EXPECT_EQ(geometry.Picture(), area);

    constexpr int kSize = 301;
    constexpr int kCentre = kSize / 2;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Frame& f = frames[i];
        const FrameScene scene = geometry.SceneOf(f.Image, nullptr);
        EXPECT_EQ(scene.HotSpotX(), 0);
        EXPECT_EQ(scene.HotSpotY(), 0);
        EXPECT_TRUE(scene.HotSpotShown());
        EXPECT_EQ(scene.Box(),
            (ImageRect { f.Record.Xoff, f.Record.Yoff, f.Record.Width, f.Record.Height }));

        rendertest::TestView rendered(kSize, kSize);
        PaintSprite(f.Record, f.Graphics.get(), kPalette, {}, rendered.Surface());
        ASSERT_EQ(PlaceEntry(f.Record, kSize, kSize).X, kCentre);
        ASSERT_EQ(PlaceEntry(f.Record, kSize, kSize).Y, kCentre);
        std::vector<uint16_t> row(static_cast<size_t>(area.Width));
        for (int64_t y = area.Top; y < area.Bottom(); ++y) {
            scene.CodeRow(area.Left, y, area.Width, row.data());
            for (int64_t x = area.Left; x < area.Right(); ++x) {
                const uint16_t code = row[static_cast<size_t>(x - area.Left)];
                ASSERT_EQ(code, scene.CodeAt(x, y));
                const Color want = rendered.Surface().PixelAt(
                    static_cast<int>(kCentre + x), static_cast<int>(kCentre + y));
                ASSERT_EQ(rendertest::Rgb(CodeColour(code)), rendertest::Rgb(want))
                    << "at " << x << ", " << y;
            }
        }
        // Outside the area, and beyond a row, nothing.
        EXPECT_EQ(scene.CodeAt(area.Left - 1, 0), WholeImage::kBackgroundCode);
        EXPECT_EQ(scene.CodeAt(0, area.Bottom()), WholeImage::kBackgroundCode);
    }
}

TEST(PlaybackRun, RoomOfFramesThatDrawNothingOrReachFar)
{
    const MemoryGraphics none({});
    RunGeometry empty;
    empty.Add(DecodeWholeImage(Entry(gamedata::kFlagsPalette, 236, 0, 10, 0), &none));
    empty.Add(DecodeWholeImage(Entry(2, 20, 20, -5, -5), &none));
    // Nothing draws: the hot spot alone.
    EXPECT_EQ(empty.Area(), (ImageRect { 0, 0, 1, 1 }));
    EXPECT_TRUE(empty.Picture().IsEmpty());

    // A 20 x 16 image whose hot spot lies 110, 120 pixels above and to the left of it: the
    // area reaches the hot spot, the picture does not.
    const Picture picture = FramePicture(20, 16, 0);
    RunGeometry far;
    far.Add(MakeFrame(Entry(gamedata::kFlagsPlain, 20, 16, 110, 120), picture).Image);
    EXPECT_EQ(far.Area(), (ImageRect { 0, 0, 130, 136 }));
    EXPECT_EQ(far.Picture(), (ImageRect { 110, 120, 20, 16 }));
    // Beyond the reach of the shown area: the hot spot is left out, and pointed at.
    RunGeometry beyond;
    const Frame f = MakeFrame(Entry(gamedata::kFlagsPlain, 20, 16, 32767, 32767), picture);
    beyond.Add(f.Image);
    EXPECT_FALSE(beyond.SceneOf(f.Image, nullptr).HotSpotShown());
    EXPECT_EQ(beyond.Picture(), (ImageRect { 32767, 32767, 20, 16 }));
}

// The ghost shows through wherever the frame on top paints nothing (its transparent 0, and
// beyond its pixels), and only there; a palette frame shows nothing but the ghost.
TEST(PlaybackRun, GhostUnderTheFrame)
{
    Picture before(4, 1); // 10 11 12 13 at columns -2 .. 1 of the run
    for (int x = 0; x < 4; ++x)
        before.At(x, 0) = static_cast<uint8_t>(10 + x);
    Picture now(3, 1); // 50 0 52 at columns 0 .. 2
    now.At(0, 0) = 50;
    now.At(2, 0) = 52;
    const Frame ghost = MakeFrame(Entry(gamedata::kFlagsPlain, 4, 1, -2, 0), before);
    const Frame frame = MakeFrame(Entry(gamedata::kFlagsPlain, 3, 1, 0, 0), now);
    RunGeometry geometry;
    geometry.Add(ghost.Image);
    geometry.Add(frame.Image);
    ASSERT_EQ(geometry.Area(), (ImageRect { -2, 0, 5, 1 }));

    const FrameScene scene = geometry.SceneOf(frame.Image, &ghost.Image);
    std::vector<uint16_t> row(7);
    scene.CodeRow(-3, 0, 7, row.data());
    const uint16_t B = WholeImage::kBackgroundCode;
    const std::vector<uint16_t> want
        = { B, kGhostCodeBase + 10, kGhostCodeBase + 11, 50, kGhostCodeBase + 13, 52, B };
    EXPECT_EQ(row, want);
    // Without the ghost, the frame's own codes: its transparent 0 stays transparent.
    geometry.SceneOf(frame.Image, nullptr).CodeRow(-3, 0, 7, row.data());
    EXPECT_EQ(row, (std::vector<uint16_t> { B, B, B, 50, WholeImage::kTransparentCode, 52, B }));

    const MemoryGraphics none({});
    const WholeImage palette
        = DecodeWholeImage(Entry(gamedata::kFlagsPalette, 12, 0, 202, 0), &none);
    geometry.SceneOf(palette, &ghost.Image).CodeRow(-3, 0, 7, row.data());
    EXPECT_EQ(row,
        (std::vector<uint16_t> { B, kGhostCodeBase + 10, kGhostCodeBase + 11, kGhostCodeBase + 12,
            kGhostCodeBase + 13, B, B }));
    // A ghost that draws nothing is none.
    EXPECT_EQ(geometry.SceneOf(frame.Image, &palette).Ghost, nullptr);
}

TEST(PlaybackRun, GhostColourIsAThirdOverTheBackground)
{
    EXPECT_EQ(GhostColour(0xFFFFFFFFu, 0xFF000000u), 0xFF555555u);
    EXPECT_EQ(GhostColour(0xFF000000u, 0xFFFFFFFFu), 0xFFAAAAAAu);
    EXPECT_EQ(GhostColour(0xFFC76767u, 0xFFC76767u), 0xFFC76767u);
    // Channel by channel: red 0x90 over 0x30 is 0x50; green 0x00 over 0xF0 is 0xA0; blue
    // 0x21 over 0x00 is 0x0B.
    EXPECT_EQ(GhostColour(0xFF900021u, 0xFF30F000u), 0xFF50A00Bu);
}

TEST(PlaybackRun, Words)
{
    EXPECT_EQ(FrameText(2, 8, 1236), "frame 3 of 8: entry 01236");
    EXPECT_EQ(FrameText(0, 1, 100000), "frame 1 of 1: entry 100000");
    const MemoryGraphics none({});
    const WholeImage palette
        = DecodeWholeImage({ 0x1A2B0, 236, 0, 10, 0, gamedata::kFlagsPalette }, &none);
    EXPECT_EQ(NothingDrawnFrameText(palette, false),
        "Palette entry, not drawn (0001A2B0: 236 entries start at: 10): this frame shows only "
        "the background.");
    const WholeImage other = DecodeWholeImage(Entry(2, 2, 2, 0, 0), &none);
    EXPECT_EQ(NothingDrawnFrameText(other, true),
        "Flags 0002, draws nothing: this frame shows only the background and the previous "
        "frame.");
    EXPECT_EQ(RunHotSpotNote(true, true),
        "The hot spot lies beyond what is shown; the arrow at the edge points to it.");
    EXPECT_EQ(RunHotSpotNote(false, false), "The hot spot is out of view.");
}
