#pragma once

#include <DecodeCache.h>
#include <GameFiles.h>
#include <GraphicsSource.h>
#include <IndexEntry.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <RemapColors.h>
#include <TP4pal.h>
#include <cstdint>

class TMainForm;

// What the viewer's windows share: the open game files, the current entry and its record, the
// palette, the two schemes and the background. Every window asks it, and only it, how many
// entries the files hold and what an entry's record is, so that all of them agree. The main
// window owns it and alone changes it (its changes are private, for TMainForm only); every
// other window is handed it read-only, reads it, and hears of each change once through the
// signals below. No window reaches into another.
class ViewerState : public QObject {
    Q_OBJECT

public:
    explicit ViewerState(QObject* parent = nullptr);
    ~ViewerState() override;

    // IndexPath, GraphicsPath, IndexStream, GraphicsStream and FilesLoaded, as located or
    // opened.
    const gamedata::GameFiles& Files() const { return m_files; }
    bool FilesLoaded() const { return m_files.FilesLoaded; }
    // The graphics file the entries are drawn from; null unless the game's files are loaded.
    const gamedata::GraphicsSource* Graphics() const;
    // Counts the sets of files this run has opened; a new set never takes an earlier number,
    // so a window can key what it caches by it (unlike the address of a graphics source,
    // which the next set may reuse).
    uint64_t FilesSerial() const { return m_filesSerial; }

    // The entries of the open index: its whole records, the ones the cursor can reach (a
    // trailing partial record is not one of them); none while no files are loaded.
    int64_t EntryCount() const;
    // The record of entry `entryNumber` as the index holds it; all zeros for a number that
    // is not an entry.
    gamedata::TIndexEntry Record(int64_t entryNumber) const;

    // The whole-image decode of entry `entryNumber` of the open files, shared by every
    // window: kept, or decoded now and kept (never null; one that draws nothing for a
    // number that is not an entry). FindDecode only looks, and is null when it is not kept.
    render::DecodeCache::Image Decode(int64_t entryNumber) const;
    render::DecodeCache::Image FindDecode(int64_t entryNumber) const;
    // The decodes themselves, with the pictures the windows derive from them (keyed by
    // FilesSerial()); within one allowance, render::DecodeCache::kAllowanceBytes.
    render::DecodeCache& Decodes() const { return m_decodes; }

    int32_t IndexOffset() const { return m_indexOffset; }
    // The main window's current entry: its number and the record it last read.
    int64_t CurrentEntryNumber() const;
    const gamedata::TIndexEntry& CurrentEntry() const { return m_currentEntry; }

    const render::TGamePalette& GamePalette() const { return m_gamePalette; }
    render::RemapSelection Remap() const { return m_remap; }
    QColor Background() const { return m_background; }

    // The second installation of a comparison, opened beside the open files and only
    // compared with them: every window keeps showing the open files' entries. Comparing()
    // while its files are loaded; its serial is taken from the same count as FilesSerial(),
    // so the decodes of the two never meet in the cache.
    bool Comparing() const { return m_compared.FilesLoaded; }
    const gamedata::GameFiles& ComparedFiles() const { return m_compared; }
    const gamedata::GraphicsSource* ComparedGraphics() const;
    uint64_t ComparedSerial() const { return m_comparedSerial; }
    int64_t ComparedEntryCount() const;
    gamedata::TIndexEntry ComparedRecord(int64_t entryNumber) const;
    // The second installation's decode of entry `entryNumber`, from the same shared cache
    // (one that draws nothing for a number it does not hold).
    render::DecodeCache::Image DecodeCompared(int64_t entryNumber) const;

    // What another window may ask of the main window, which alone acts on it: to make an
    // entry current exactly as typing its number into the index field does.
    void AskForEntry(int64_t entryNumber) const;
    // And to open a folder as the installation to compare with, as File > Compare With
    // Folder does.
    void AskToCompare(const QString& folder) const;

signals:
    // Other files are about to replace the open ones: they are still the open ones while
    // this is told, and everything read from them is stale once it returns.
    void FilesAboutToBeReplaced();
    // Other files replaced the open ones and the main view shows them: the current entry is
    // the new files' entry 0.
    void FilesReplaced();
    // The main view shows a new current entry.
    void EntryShown();
    // A scheme or the background changed.
    void ViewOptionsChanged();
    // A second installation is about to be opened for comparing, or the one compared about
    // to be forgotten: it is still the one compared while this is told.
    void ComparisonAboutToChange();
    // The second installation was opened or forgotten (Comparing() says which).
    void ComparisonChanged();

    // The request above, for the main window.
    void EntryAsked(int64_t entryNumber) const;
    void ComparisonAsked(const QString& folder) const;

private:
    // The changes, made by the main window. Replacing the files is told before the files
    // change (FilesAboutToBeReplaced, by ReplaceFiles) and once the main view shows the new
    // ones (AnnounceFilesReplaced); closing them is told before and after at once. A new
    // current entry is told once the main view shows it (AnnounceEntryShown); a scheme or a
    // background that differs from the one held is told at once (ViewOptionsChanged).
    // ReplaceFiles puts the cursor on entry 0, with its record not yet read.
    friend class TMainForm;
    void ReplaceFiles(gamedata::GameFiles files);
    void AnnounceFilesReplaced();
    void CloseFiles();
    void SetIndexOffset(int32_t offset) { m_indexOffset = offset; }
    gamedata::TIndexEntry& MutableCurrentEntry() { return m_currentEntry; }
    void SetGamePalette(const render::TGamePalette& palette) { m_gamePalette = palette; }
    void SetRemap(render::RemapSelection remap);
    void SetBackground(QColor background);
    void AnnounceEntryShown();
    // Opens `files` as the installation compared, or forgets it (empty files), told before
    // and after.
    void ReplaceComparedFiles(gamedata::GameFiles files);

    gamedata::GameFiles m_files;
    gamedata::GameFiles m_compared;
    uint64_t m_comparedSerial = 0;
    uint64_t m_filesSerial = 0;
    uint64_t m_serials = 0; // serials handed out, to either set of files
    int32_t m_indexOffset = 0;
    gamedata::TIndexEntry m_currentEntry;
    render::TGamePalette m_gamePalette;
    render::RemapSelection m_remap;
    QColor m_background = Qt::black;
    // A cache, not the state: what it holds follows from the files above.
    mutable render::DecodeCache m_decodes;
};
