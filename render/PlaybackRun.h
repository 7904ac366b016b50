#pragma once

#include "FrameScene.h"
#include "ImageWording.h"
#include "WholeImage.h"

#include <IndexEntry.h>
#include <cstdint>
#include <string>
#include <vector>

namespace render {

// A run: entries n, n + 1, ... played in a loop as the frames of one motion. Every frame is
// placed by its own hot spot on one common point, the origin of run coordinates: an entry's
// image pixel (x, y) lies at (x + Xoff, y + Yoff) there, so the hot spot stays still and a
// frame's offsets show as its movement.

// The entries of a run of `frames` entries from `first`, fewer when the index's last entry
// `last` comes first (none when `first` lies beyond it).
struct RunEntries {
    int64_t First = 0;
    int Count = 0;

    int64_t EntryAt(int frame) const { return First + frame; }
    // The frame shown before `frame` in the loop (the last one before the first).
    int Previous(int frame) const { return Count > 0 ? (frame + Count - 1) % Count : 0; }
    // `frame` moved by `steps` within the loop, either way.
    int Moved(int frame, int64_t steps) const;
};
RunEntries EntriesOfRun(int64_t first, int frames, int64_t last);

// Where image pixel (0, 0) of `entry` lies in run coordinates, and a rectangle of its image
// placed there.
inline int64_t RunX(const gamedata::TIndexEntry& entry)
{
    return entry.Xoff;
}
inline int64_t RunY(const gamedata::TIndexEntry& entry)
{
    return entry.Yoff;
}
ImageRect PlaceInRun(const ImageRect& rect, const gamedata::TIndexEntry& entry);

// The room a run needs, gathered frame by frame: the area the canvas covers (every drawing
// frame's shown area, so each frame's box, pixels and reach to the hot spot fit in it) and
// the picture a window fits and keeps in view (every drawing frame's box and pixels).
class RunGeometry {
public:
    void Add(const WholeImage& frame);

    // The shown areas together; the hot spot alone while no frame draws.
    ImageRect Area() const;
    // The pictures together; empty while no frame draws.
    ImageRect Picture() const { return m_picture; }

    // The scene of `frame` in the run, with `ghost` (the frame before it, or null) under it.
    FrameScene SceneOf(const WholeImage& frame, const WholeImage* ghost) const;

private:
    ImageRect m_area;
    ImageRect m_picture;
};

// Which entry a frame is: "frame 3 of 8: entry 01236" for frame index 2.
std::string FrameText(int frame, int count, int64_t entryNumber);

// What a frame that draws nothing shows, for example "Palette entry, not drawn (0001A2B0:
// 236 entries start at: 10): this frame shows only the background." With `ghost`, the
// previous frame shows through as well.
std::string NothingDrawnFrameText(const WholeImage& frame, bool ghost);

// The note for the run's hot spot when the window cannot show it (beyond the run's area, or
// scrolled out of view).
std::string RunHotSpotNote(bool beyondShown, bool arrow);

} // namespace render
