/*
 * Makes the cells' pictures from decoded entries and keeps them in the state's decode cache, under
 * a key of the colours, side and scale they were made for. BeginFrame has to come before a paint's
 * lookups, since it fixes the scale and the time budget. Find and FindCompared both go through
 * FindOf, which returns a kept cell or decodes one while the budget lasts, and sets m_leftOut when
 * it refuses.
 */
#include "sheet/ContactSheetPictures.h"

#include "model/ViewerState.h"

#include <CellWording.h>
#include <bit>
#include <cmath>
#include <string>

size_t ContactSheetPictures::Cell::MemoryBytes() const
{
    return sizeof(Cell) + Picture.Pixels.capacity() * sizeof(uint32_t);
}

ContactSheetPictures::ContactSheetPictures(const ViewerState& state)
    : m_state(state)
{
    m_clock.start();
    UpdateColours();
    FilesReplaced();
    ComparisonReplaced();
}

void ContactSheetPictures::UpdateColours()
{
    // Key reads the remap and the background from the state itself, so this has to run after they
    // change and before the next lookup; otherwise pictures in the old colours would be kept under
    // the new key.
    m_colours = render::ColoursOfCodes(
        m_state.GamePalette(), m_state.Remap(), m_state.Background().rgb());
}

void ContactSheetPictures::FilesReplaced()
{
    // Reset first, so that closed files or an absent graphics file leave no size from before.
    m_graphicsBytes.reset();
    if (m_state.FilesLoaded() && m_state.Files().GraphicsStream) {
        std::string error;
        m_graphicsBytes = m_state.Files().GraphicsStream->Size(error);
    }
}

void ContactSheetPictures::ComparisonReplaced()
{
    m_comparedGraphicsBytes.reset();
    if (m_state.Comparing() && m_state.ComparedFiles().GraphicsStream) {
        std::string error;
        m_comparedGraphicsBytes = m_state.ComparedFiles().GraphicsStream->Size(error);
    }
}

void ContactSheetPictures::Clear()
{
    m_state.Decodes().ForgetDerived(kCellKind);
}

qint64 ContactSheetPictures::CachedBytes() const
{
    return static_cast<qint64>(m_state.Decodes().DerivedBytes(kCellKind));
}

void ContactSheetPictures::NoteEntryShown()
{
    const qint64 now = m_clock.nsecsElapsed();
    // Entries shown in quick succession start the busy time and each further quick one extends it;
    // until it runs out, BeginFrame picks kBusyFrameBudgetNanoseconds.
    if (now - m_lastEntryShown < kBusyIntervalNanoseconds)
        m_busyUntil = now + kBusyHoldNanoseconds;
    m_lastEntryShown = now;
}

void ContactSheetPictures::BeginFrame(double scale)
{
    m_scale = scale > 0 ? scale : 1.0;
    m_frameBudget = m_clock.nsecsElapsed() < m_busyUntil ? kBusyFrameBudgetNanoseconds
                                                         : kFrameBudgetNanoseconds;
    m_frame.start();
    m_frameDecodes = 0;
    m_leftOut = false;
}

int ContactSheetPictures::DevicePixels(int side, double scale)
{
    return std::max(1, static_cast<int>(std::lround(side * scale)));
}

render::DecodeCache::DerivedKey ContactSheetPictures::Key() const
{
    const render::RemapSelection remap = m_state.Remap();
    // Through uint32_t first, so that a negative value does not spread its sign into the other
    // half; schemes 1 and 2 pack to 0x0000000100000002.
    const auto schemes = static_cast<uint64_t>(static_cast<uint32_t>(remap.Color1Scheme)) << 32
        | static_cast<uint32_t>(remap.Color2Scheme);
    const auto sized
        = static_cast<uint64_t>(m_state.Background().rgb()) << 32 | static_cast<uint32_t>(m_side);
    // The scale goes in by its exact bits, so even a slightly different one has its own cells.
    return { kCellKind, schemes, sized, std::bit_cast<uint64_t>(m_scale) };
}

ContactSheetPictures::CellRef ContactSheetPictures::Find(int64_t entryNumber)
{
    return FindOf(m_state.FilesSerial(), entryNumber, false);
}

ContactSheetPictures::CellRef ContactSheetPictures::FindCompared(int64_t entryNumber)
{
    if (!m_state.Comparing())
        return nullptr;
    return FindOf(m_state.ComparedSerial(), entryNumber, true);
}

ContactSheetPictures::CellRef ContactSheetPictures::FindOf(
    uint64_t files, int64_t entryNumber, bool compared)
{
    render::DecodeCache& decodes = m_state.Decodes();
    const render::DecodeCache::DerivedKey key = Key();
    if (auto kept = decodes.FindDerived(files, entryNumber, key))
        return std::static_pointer_cast<const Cell>(kept);
    // The first decode of a frame is let through whatever the time, so a frame that lacks cells
    // gains at least one. Kept cells were returned above and cost no budget.
    if (m_frameDecodes > 0 && m_frame.nsecsElapsed() >= m_frameBudget) {
        m_leftOut = true;
        return nullptr;
    }
    ++m_frameDecodes;
    ++m_decodes;

    const render::DecodeCache::Image image
        = compared ? m_state.DecodeCompared(entryNumber) : m_state.Decode(entryNumber);
    auto cell = std::make_shared<Cell>();
    cell->Picture = render::MakeCellPicture(*image, DevicePixels(m_side, m_scale), m_colours);
    cell->Marked = render::CellMarked(*image);
    decodes.KeepDerived(files, entryNumber, key, cell);
    return cell;
}

QString ContactSheetPictures::ToolTip(int64_t entryNumber) const
{
    // Asks for the decode outside the frame's budget, so the words are not held back for a cell
    // whose picture was left out.
    const render::DecodeCache::Image image = m_state.Decode(entryNumber);
    return QString::fromStdString(render::CellToolTip(entryNumber, *image, m_graphicsBytes));
}

QString ContactSheetPictures::ComparedToolTip(int64_t entryNumber) const
{
    const render::DecodeCache::Image image = m_state.DecodeCompared(entryNumber);
    return QString::fromStdString(
        render::CellToolTip(entryNumber, *image, m_comparedGraphicsBytes));
}
