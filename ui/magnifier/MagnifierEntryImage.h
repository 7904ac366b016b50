#pragma once

#include <DecodeCache.h>
#include <EntryComparison.h>
#include <WholeImage.h>
#include <cstdint>
#include <memory>

class ViewerState;

// The decoded image of the main window's entry that the magnifier shows: taken from the
// decodes the windows share when the entry or the files change (keyed by the files' serial
// number and the entry's offset and record), kept for a change of scheme or background, and
// read by the readout without reading the file.
//
// While a second installation is compared, it also holds that installation's decode of the
// same entry number and the pixels where the two differ, and shows either picture
// (ShowOther), so that flipping between them is a blink.
class MagnifierEntryImage {
public:
    // Shows the other installation's picture of the entry, while there is one.
    void ShowOther(bool other) { m_showOther = other; }
    bool ShowsOther() const { return m_shownOther; }

    // Takes the state's current entry unless the image is of it already; true when it did.
    // The image shown before stays alive until ReleasePrevious, as the canvas may still
    // point at it.
    bool Follow(const ViewerState& state);
    void ReleasePrevious() { m_previous.reset(); }
    // Other files are open: what was decoded from the old ones is stale, even where the new
    // entry's offset and record are the same.
    void Forget() { m_valid = false; }

    bool Valid() const { return m_valid; }
    const render::WholeImage& Image() const { return *m_image; }
    // While comparing: the picture not shown (null otherwise), and where the two differ.
    const render::WholeImage* ImageNotShown() const
    {
        return m_there ? (m_shownOther ? m_here : m_there).get() : nullptr;
    }
    const render::PixelDifference& Difference() const { return m_difference; }
    int32_t IndexOffset() const { return m_offset; }
    int DecodeCount() const { return m_decodes; }

private:
    // The shared decode (never null).
    render::DecodeCache::Image m_image = std::make_shared<const render::WholeImage>();
    render::DecodeCache::Image m_previous;
    render::DecodeCache::Image m_here; // the open files' decode
    render::DecodeCache::Image m_there; // the installation compared's, while comparing
    render::PixelDifference m_difference;
    bool m_showOther = false;
    bool m_shownOther = false;
    uint64_t m_compared = 0; // the serial of the installation compared; 0 for none
    bool m_valid = false;
    int32_t m_offset = -1;
    uint64_t m_files = 0; // the files' serial number the image was decoded from
    int m_decodes = 0;
};
