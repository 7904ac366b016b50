#include "sheet/ContactSheetPictures.h"

#include "model/ViewerState.h"

#include <CellWording.h>
#include <WholeImage.h>
#include <cmath>
#include <cstring>
#include <string>

ContactSheetPictures::ContactSheetPictures(const ViewerState& state)
    : m_state(state)
{
    m_clock.start();
    UpdateColours();
    FilesReplaced();
}

void ContactSheetPictures::UpdateColours()
{
    m_colours = render::ColoursOfCodes(
        m_state.GamePalette(), m_state.Remap(), m_state.Background().rgb());
}

void ContactSheetPictures::FilesReplaced()
{
    m_cache.clear();
    m_graphicsBytes.reset();
    if (m_state.FilesLoaded() && m_state.Files().GraphicsStream) {
        std::string error;
        m_graphicsBytes = m_state.Files().GraphicsStream->Size(error);
    }
}

void ContactSheetPictures::Clear()
{
    m_cache.clear();
}

void ContactSheetPictures::NoteEntryShown()
{
    const qint64 now = m_clock.nsecsElapsed();
    if (now - m_lastEntryShown < kBusyIntervalNanoseconds)
        m_busyUntil = now + kBusyHoldNanoseconds;
    m_lastEntryShown = now;
}

void ContactSheetPictures::BeginFrame()
{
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

const ContactSheetPictures::Cell* ContactSheetPictures::Find(
    int64_t entryNumber, int side, double scale)
{
    const render::RemapSelection remap = m_state.Remap();
    const Key key { m_state.FilesSerial(), entryNumber, remap.Color1Scheme, remap.Color2Scheme,
        m_state.Background().rgb(), side, scale };
    if (const Cell* cell = m_cache.object(key))
        return cell;
    if (m_frameDecodes > 0 && m_frame.nsecsElapsed() >= m_frameBudget) {
        m_leftOut = true;
        return nullptr;
    }
    ++m_frameDecodes;
    ++m_decodes;

    const render::WholeImage image
        = render::DecodeWholeImage(m_state.Record(entryNumber), m_state.Graphics());
    const render::CellPicture picture
        = render::MakeCellPicture(image, DevicePixels(side, scale), m_colours);
    auto cell = std::make_unique<Cell>();
    cell->Marked = render::CellMarked(image);
    if (!picture.IsEmpty()) {
        cell->Picture = QImage(picture.Fit.Width, picture.Fit.Height, QImage::Format_RGB32);
        const size_t rowBytes = static_cast<size_t>(picture.Fit.Width) * sizeof(uint32_t);
        for (int y = 0; y < picture.Fit.Height; ++y)
            std::memcpy(cell->Picture.scanLine(y),
                picture.Pixels.data() + static_cast<size_t>(y) * picture.Fit.Width, rowBytes);
    }
    const qsizetype cost = static_cast<qsizetype>(sizeof(Cell)) + cell->Picture.sizeInBytes();
    const Cell* kept = cell.get();
    // QCache takes the cell, and deletes it at once should it not fit.
    if (!m_cache.insert(key, cell.release(), cost))
        return nullptr;
    return kept;
}

QString ContactSheetPictures::ToolTip(int64_t entryNumber) const
{
    const render::WholeImage image
        = render::DecodeWholeImage(m_state.Record(entryNumber), m_state.Graphics());
    return QString::fromStdString(render::CellToolTip(entryNumber, image, m_graphicsBytes));
}
