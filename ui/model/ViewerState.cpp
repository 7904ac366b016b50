/*
 * Holds the open set of game files, an optional second set to compare with, and the view options,
 * and signals changes to them. Entry reads are bounds-checked against the whole records of their
 * index, then feed a decode cache that both sets share, keyed by serial and entry number.
 * Replacing a set announces it, swaps the files, takes a fresh serial and drops decodes that no
 * longer apply. After ReplaceFiles the caller must show the new files and then call
 * AnnounceFilesReplaced.
 */
#include "model/ViewerState.h"

#include <EntryCursor.h>
#include <utility>

ViewerState::ViewerState(QObject* parent)
    : QObject(parent)
{
}

ViewerState::~ViewerState() = default;

const gamedata::GraphicsSource* ViewerState::Graphics() const
{
    // The pointer is borrowed from m_files, so it must not be kept across ReplaceFiles.
    return m_files.FilesLoaded ? m_files.GraphicsStream.get() : nullptr;
}

namespace {

int64_t WholeRecords(const gamedata::SpriteIndex& index)
{
    // The limit is the offset of the last whole record, negative when there is none.
    const int64_t limit = index.Limit();
    // The limit is an offset, not a size, hence the + 1: a limit of 0 means one record, and a
    // limit of two record sizes means three.
    return limit < 0 ? 0 : limit / gamedata::kIndexRecordSize + 1;
}

} // namespace

int64_t ViewerState::EntryCount() const
{
    return m_files.FilesLoaded ? WholeRecords(m_files.IndexStream) : 0;
}

gamedata::TIndexEntry ViewerState::Record(int64_t entryNumber) const
{
    gamedata::TIndexEntry entry;
    if (entryNumber >= 0 && entryNumber < EntryCount())
        m_files.IndexStream.ReadRecord(entryNumber * gamedata::kIndexRecordSize, entry);
    return entry;
}

render::DecodeCache::Image ViewerState::Decode(int64_t entryNumber) const
{
    // The record is read from the index on every call, even when the decode is already kept;
    // FindDecode skips that read.
    return m_decodes.Decode(m_filesSerial, entryNumber, Record(entryNumber), Graphics());
}

render::DecodeCache::Image ViewerState::FindDecode(int64_t entryNumber) const
{
    return m_decodes.Find(m_filesSerial, entryNumber);
}

int64_t ViewerState::CurrentEntryNumber() const
{
    return gamedata::EntryNumber(m_indexOffset);
}

void ViewerState::ReplaceFiles(gamedata::GameFiles files)
{
    emit FilesAboutToBeReplaced();
    // The new files are open before the old ones close, as they go here.
    gamedata::GameFiles old = std::exchange(m_files, std::move(files));
    old = {};
    // Both sets draw on one counter: opening files gives 1, a comparison then gives 2, and opening
    // other files gives 3. Closing a set uses up a number too.
    m_filesSerial = ++m_serials;
    m_decodes.Clear(); // nothing of the old files is asked for again
    m_indexOffset = 0;
    m_currentEntry = {};
}

const gamedata::GraphicsSource* ViewerState::ComparedGraphics() const
{
    return m_compared.FilesLoaded ? m_compared.GraphicsStream.get() : nullptr;
}

int64_t ViewerState::ComparedEntryCount() const
{
    return m_compared.FilesLoaded ? WholeRecords(m_compared.IndexStream) : 0;
}

gamedata::TIndexEntry ViewerState::ComparedRecord(int64_t entryNumber) const
{
    gamedata::TIndexEntry entry;
    if (entryNumber >= 0 && entryNumber < ComparedEntryCount())
        m_compared.IndexStream.ReadRecord(entryNumber * gamedata::kIndexRecordSize, entry);
    return entry;
}

render::DecodeCache::Image ViewerState::DecodeCompared(int64_t entryNumber) const
{
    return m_decodes.Decode(
        m_comparedSerial, entryNumber, ComparedRecord(entryNumber), ComparedGraphics());
}

void ViewerState::ReplaceComparedFiles(gamedata::GameFiles files)
{
    emit ComparisonAboutToChange();
    gamedata::GameFiles old = std::exchange(m_compared, std::move(files));
    old = {};
    m_comparedSerial = ++m_serials;
    // Nothing of the installation compared before is kept.
    m_decodes.KeepOnlyFiles(m_filesSerial);
    emit ComparisonChanged();
}

void ViewerState::AnnounceFilesReplaced()
{
    emit FilesReplaced();
}

void ViewerState::CloseFiles()
{
    ReplaceFiles({});
    AnnounceFilesReplaced();
}

void ViewerState::SetRemap(render::RemapSelection remap)
{
    // Choosing the scheme already held ends here, so listeners are not told of a change that did
    // not happen.
    if (remap.Color1Scheme == m_remap.Color1Scheme && remap.Color2Scheme == m_remap.Color2Scheme)
        return;
    m_remap = remap;
    emit ViewOptionsChanged();
}

void ViewerState::SetBackground(QColor background)
{
    if (background == m_background)
        return;
    m_background = background;
    emit ViewOptionsChanged();
}

void ViewerState::AnnounceEntryShown()
{
    emit EntryShown();
}

void ViewerState::AskForEntry(int64_t entryNumber) const
{
    // The signal is declared const, so a window holding only a const reference can still ask.
    emit EntryAsked(entryNumber);
}

void ViewerState::AskToCompare(const QString& folder) const
{
    emit ComparisonAsked(folder);
}
