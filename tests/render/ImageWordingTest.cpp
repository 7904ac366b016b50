// What the windows say about a whole image: the readout's line for a pixel, the words for an
// entry that draws nothing, and where a hot spot out of view lies; and the picture a window
// keeps in view, without the reach to a distant hot spot.
#include <GraphicsSource.h>
#include <ImageWording.h>
#include <SpriteWriter.h>
#include <WholeImage.h>
#include <gtest/gtest.h>

using namespace render;
using gamedata::MemoryGraphics;
using gamedata::TIndexEntry;

namespace {

// A plain image of `width` x `height` pixels of index 10 at address 0, placed by the offsets.
WholeImage Decoded(int width, int height, int xoff, int yoff, std::vector<uint8_t>* bytes)
{
    *bytes = spritewriter::EncodePlain(spritewriter::Picture(width, height, 10));
    const MemoryGraphics graphics(*bytes);
    return DecodeWholeImage(
        { 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
            static_cast<int16_t>(xoff), static_cast<int16_t>(yoff), gamedata::kFlagsPlain },
        &graphics);
}

} // namespace

TEST(ImageWording, PixelReadout)
{
    PixelInfo painted { 15, 12, 21, 16, PixelState::Painted, 251, 66, RemapRange::Color1, 22,
        PackColor(0xC7, 0x67, 0x67) };
    EXPECT_EQ(PixelReadoutText(painted),
        "x 15, y 12 (hot spot +21, +16): byte 251, Color 1 scheme 22 makes it 66, color C76767");
    PixelInfo plain { -3, 0, 0, -4, PixelState::Painted, 10, 10, RemapRange::None, kNoSchemeChosen,
        PackColor(0x17, 0x23, 0x23) };
    EXPECT_EQ(PixelReadoutText(plain), "x -3, y 0 (hot spot 0, -4): byte 10, color 172323");
    EXPECT_EQ(PixelReadoutText({ 1, 2, 3, 4, PixelState::Transparent }),
        "x 1, y 2 (hot spot +3, +4): byte 0, transparent");
    EXPECT_EQ(PixelReadoutText({ 1, 2, 3, 4, PixelState::Background }),
        "x 1, y 2 (hot spot +3, +4): background");
}

TEST(ImageWording, NothingDrawn)
{
    const WholeImage palette = DecodeWholeImage({ 0x1A2B0, 236, 0, 10, 0, 8 }, nullptr);
    EXPECT_EQ(NothingDrawnText(palette, true),
        "Palette entry, not drawn:\n0001A2B0: 236 entries start at: 10");
    const WholeImage none = DecodeWholeImage({ 0, 2, 2, 0, 0, 2 }, nullptr);
    EXPECT_EQ(NothingDrawnText(none, true), "Flags 0002: this entry draws nothing.");
    // With no files there is no entry at all, whatever the record says.
    EXPECT_EQ(
        NothingDrawnText(DecodeWholeImage({}, nullptr), false).rfind("No game files are loaded", 0),
        0u);
}

TEST(ImageWording, WhereTheHotSpotLies)
{
    const struct {
        int Xoff, Yoff;
        const char* Where;
    } cases[] = {
        { 110, 120,
            "110 pixels to the left and 120 pixels up from the image's top-left corner (Xoff 110, "
            "Yoff 120)" },
        { -32768, 0,
            "32768 pixels to the right from the image's top-left corner (Xoff -32768, "
            "Yoff 0)" },
        { 0, -1, "1 pixel down from the image's top-left corner (Xoff 0, Yoff -1)" },
        { 0, 0, "at the image's top-left corner (Xoff 0, Yoff 0)" },
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        const WholeImage image = Decoded(4, 3, c.Xoff, c.Yoff, &bytes);
        EXPECT_EQ(HotSpotWhere(image), c.Where) << c.Xoff << ", " << c.Yoff;
    }
    std::vector<uint8_t> bytes;
    const WholeImage far = Decoded(4, 3, 32767, 32767, &bytes);
    EXPECT_FALSE(far.HotSpotShown());
    EXPECT_EQ(HotSpotNote(far, true, true)
                  .rfind("The hot spot lies beyond what is shown, 32767 pixels", 0),
        0u);
    EXPECT_EQ(HotSpotNote(far, false, false),
        "The hot spot is out of view, 32767 pixels to the left and 32767 pixels up from the "
        "image's top-left corner (Xoff 32767, Yoff 32767).");
}

// The picture is the box and the pixels; the shown area also reaches to the hot spot.
TEST(ImageWording, ThePictureLeavesOutTheReachToTheHotSpot)
{
    std::vector<uint8_t> bytes;
    const WholeImage image = Decoded(20, 16, 110, 120, &bytes);
    EXPECT_EQ(image.Picture(), (ImageRect { 0, 0, 20, 16 }));
    EXPECT_EQ(image.Shown(), (ImageRect { -110, -120, 130, 136 }));
    const WholeImage inside = Decoded(20, 16, -5, -5, &bytes);
    EXPECT_EQ(inside.Picture(), inside.Shown());
    // A run-length row that paints beyond Width is part of the picture.
    const std::vector<uint8_t> runs { 2, 0, 0x83, 250, 7, 8, 9 };
    const MemoryGraphics graphics(runs);
    const WholeImage wide
        = DecodeWholeImage({ 0, 4, 1, 0, 0, gamedata::kFlagsRunLength }, &graphics);
    EXPECT_EQ(wide.Picture(), (ImageRect { 0, 0, 253, 1 }));
}
