#pragma once

#include <DecodeCache.h>
#include <WholeImage.h>
#include <cstdint>
#include <memory>

class ViewerState;

// The decoded image of the main window's entry that the magnifier shows: taken from the
// decodes the windows share when the entry or the files change (keyed by the files' serial
// number and the entry's offset and record), kept for a change of scheme or background, and
// read by the readout without reading the file.
class MagnifierEntryImage {
public:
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
    int32_t IndexOffset() const { return m_offset; }
    int DecodeCount() const { return m_decodes; }

private:
    // The shared decode (never null).
    render::DecodeCache::Image m_image = std::make_shared<const render::WholeImage>();
    render::DecodeCache::Image m_previous;
    bool m_valid = false;
    int32_t m_offset = -1;
    uint64_t m_files = 0; // the files' serial number the image was decoded from
    int m_decodes = 0;
};
