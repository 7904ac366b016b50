/*
 * Lays the frames of a run out in shared coordinates and steps through them. PlaceInRun shifts a
 * frame's rectangle by its entry's RunX and RunY, RunGeometry::Add unites the shifted rectangles,
 * and SceneOf places a frame and an optional ghost in the united area. Add every frame before
 * taking scenes, or the area may change from one scene to the next.
 */
#include "PlaybackRun.h"

#include <algorithm>

namespace render {

int RunEntries::Moved(int frame, int64_t steps) const
{
    if (Count <= 0)
        return 0;
    // The remainder keeps the sign of steps, so Count is added before the second one: with Count
    // 5, frame 1 and -3 steps give (1 - 3 + 5) % 5 = 3.
    const int64_t moved = (frame + steps % Count + Count) % Count;
    return static_cast<int>(moved);
}

RunEntries EntriesOfRun(int64_t first, int frames, int64_t last)
{
    if (first < 0 || first > last || frames <= 0)
        return { first, 0 };
    // last is included, hence the + 1: first 10 and last 12 allow at most 3 entries, however many
    // frames are asked for.
    return { first, static_cast<int>(std::min<int64_t>(frames, last - first + 1)) };
}

ImageRect PlaceInRun(const ImageRect& rect, const gamedata::TIndexEntry& entry)
{
    return { rect.Left + RunX(entry), rect.Top + RunY(entry), rect.Width, rect.Height };
}

void RunGeometry::Add(const WholeImage& frame)
{
    if (!frame.Draws())
        return;
    m_area = UniteRects(m_area, PlaceInRun(frame.Shown(), frame.Entry()));
    m_picture = UniteRects(m_picture, PlaceInRun(frame.Picture(), frame.Entry()));
}

ImageRect RunGeometry::Area() const
{
    // A run in which no frame draws still gets an area of one pixel, so its scenes are never
    // empty.
    return m_area.IsEmpty() ? ImageRect { 0, 0, 1, 1 } : m_area;
}

FrameScene RunGeometry::SceneOf(const WholeImage& frame, const WholeImage* ghost) const
{
    FrameScene scene { Area(), &frame, RunX(frame.Entry()), RunY(frame.Entry()) };
    // A ghost that draws nothing is left null, which FrameScene::CodeRow skips.
    if (ghost != nullptr && ghost->Draws()) {
        scene.Ghost = ghost;
        scene.GhostX = RunX(ghost->Entry());
        scene.GhostY = RunY(ghost->Entry());
    }
    return scene;
}

std::string FrameText(int frame, int count, int64_t entryNumber)
{
    return "frame " + std::to_string(frame + 1) + " of " + std::to_string(count) + ": entry "
        + EntryNumberText(entryNumber);
}

std::string NothingDrawnFrameText(const WholeImage& frame, bool ghost)
{
    std::string what;
    if (frame.Kind() == EntryKind::Palette && frame.PaletteLine())
        what = "Palette entry, not drawn (" + *frame.PaletteLine() + ")";
    else
        what = "Flags " + gamedata::FormatIndexEntry(frame.Entry()).Flags + ", draws nothing";
    return what + ": this frame shows only the background"
        + (ghost ? " and the previous frame." : ".");
}

std::string RunHotSpotNote(bool beyondShown, bool arrow)
{
    return std::string(beyondShown ? "The hot spot lies beyond what is shown"
                                   : "The hot spot is out of view")
        + (arrow ? "; the arrow at the edge points to it." : ".");
}

} // namespace render
