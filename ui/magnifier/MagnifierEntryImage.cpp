#include "magnifier/MagnifierEntryImage.h"

#include "model/ViewerState.h"

#include <utility>

bool MagnifierEntryImage::Follow(const ViewerState& state)
{
    const gamedata::TIndexEntry& entry = state.CurrentEntry();
    if (m_valid && m_offset == state.IndexOffset() && m_image->Entry() == entry
        && m_files == state.FilesSerial())
        return false;
    m_previous = std::exchange(m_image, state.Decode(state.CurrentEntryNumber()));
    m_valid = true;
    m_offset = state.IndexOffset();
    m_files = state.FilesSerial();
    ++m_decodes;
    return true;
}
