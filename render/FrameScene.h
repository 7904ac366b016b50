#pragma once

#include "WholeImage.h"

#include <cstdint>

namespace render {

// Codes of a scene beyond those of a whole image: the ghost of a painted index i is
// kGhostCodeBase + i, drawn faintly where the image on top paints nothing.
inline constexpr uint16_t kGhostCodeBase = WholeImage::kCodeCount;
inline constexpr int kSceneCodeCount = kGhostCodeBase + 256;

// What the magnifier's canvas shows, in scene coordinates: an area, a whole image placed in
// it (its pixel (0, 0) at (X, Y)) and, optionally, a ghost image under it at its own place.
// One entry alone is its own scene (Single: the area is the image's shown area, the image at
// (0, 0)); the frames of a run share one whose coordinates put every frame's hot spot on
// (0, 0) (see PlaybackRun.h).
struct FrameScene {
    ImageRect Area;
    const WholeImage* Image = nullptr;
    int64_t X = 0;
    int64_t Y = 0;
    const WholeImage* Ghost = nullptr;
    int64_t GhostX = 0;
    int64_t GhostY = 0;

    static FrameScene Single(const WholeImage& image) { return { image.Shown(), &image, 0, 0 }; }

    // The image's hot spot, in scene coordinates, and whether the area holds it.
    int64_t HotSpotX() const { return Image != nullptr ? Image->HotSpotX() + X : 0; }
    int64_t HotSpotY() const { return Image != nullptr ? Image->HotSpotY() + Y : 0; }
    bool HotSpotShown() const { return Image != nullptr && Area.Contains(HotSpotX(), HotSpotY()); }
    // The image's box, in scene coordinates.
    ImageRect Box() const;

    // The code shown at scene pixel (x, y): the image's own code where it paints, else the
    // ghost's painted index as a ghost code, else what the image holds there (transparent
    // or background). Outside the area, kBackgroundCode.
    uint16_t CodeAt(int64_t x, int64_t y) const;
    // The codes of `count` scene pixels from (x, y) rightwards, as CodeAt gives them.
    void CodeRow(int64_t x, int64_t y, int64_t count, uint16_t* out) const;
};

// The colour of a ghost pixel: a third of `colour` over `background`, channel by channel
// (both 0xAARRGGBB; the result is opaque).
uint32_t GhostColour(uint32_t colour, uint32_t background);

} // namespace render
