/*
 * Keeps the magnifier's picture in step with the viewer's state, decoding and comparing again only
 * when the entry, files or compared installation change; a flip just switches between the two held
 * pictures.
 */
#include "magnifier/MagnifierEntryImage.h"

#include "model/ViewerState.h"

#include <utility>

bool MagnifierEntryImage::Follow(const ViewerState& state)
{
    const gamedata::TIndexEntry& entry = state.CurrentEntry();
    const uint64_t compared = state.Comparing() ? state.ComparedSerial() : 0;
    // With nothing compared, a request for the other picture stays pending in m_showOther.
    const bool other = m_showOther && compared != 0;
    if (m_valid && m_offset == state.IndexOffset() && m_here && m_here->Entry() == entry
        && m_files == state.FilesSerial() && m_compared == compared && m_shownOther == other)
        return false;
    // A flip alone fails the test above but passes this one, so both decodes and their difference
    // are reused.
    const bool sameEntry = m_valid && m_here && m_offset == state.IndexOffset()
        && m_here->Entry() == entry && m_files == state.FilesSerial() && m_compared == compared;
    if (!sameEntry) {
        const int64_t number = state.CurrentEntryNumber();
        m_here = state.Decode(number);
        m_there = compared != 0 ? state.DecodeCompared(number) : nullptr;
        m_difference
            = m_there ? render::DifferingPixels(*m_here, *m_there) : render::PixelDifference {};
    }
    m_previous = std::exchange(m_image, other ? m_there : m_here);
    m_valid = true;
    m_shownOther = other;
    m_offset = state.IndexOffset();
    m_files = state.FilesSerial();
    m_compared = compared;
    // Flips are counted too.
    ++m_decodes;
    return true;
}
