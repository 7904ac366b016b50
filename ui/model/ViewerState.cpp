#include "model/ViewerState.h"

#include <utility>

ViewerState::ViewerState(QObject* parent)
    : QObject(parent)
{
}

ViewerState::~ViewerState() = default;

const gamedata::GraphicsSource* ViewerState::Graphics() const
{
    return m_files.FilesLoaded ? m_files.GraphicsStream.get() : nullptr;
}

void ViewerState::ReplaceFiles(gamedata::GameFiles files)
{
    // The new files are open before the old ones close, as they go here.
    gamedata::GameFiles old = std::exchange(m_files, std::move(files));
    old = {};
    ++m_filesSerial;
    m_indexOffset = 0;
    m_currentEntry = {};
}

void ViewerState::AnnounceFilesReplaced()
{
    emit FilesReplaced();
}

void ViewerState::CloseFiles()
{
    m_files.GraphicsStream.reset();
    m_files.IndexStream = {};
}

void ViewerState::SetRemap(render::RemapSelection remap)
{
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
    emit EntryAsked(entryNumber);
}

void ViewerState::AskForMagnifier() const
{
    emit MagnifierAsked();
}
