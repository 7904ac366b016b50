#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace gamedata {

// What a folder holds of the game, told before anything is opened: where its two files
// are (in the folders OpenChosenFolder looks in, in its order), how many entries the index
// has and how large the graphics file is, or what keeps the folder from opening. Only the
// index is read (bounded as when it is opened); of the graphics file only its size, and
// both are opened as GraphicsFile opens them, so a named pipe or a device under a data
// file's name is reported, never waited on.
enum class VerdictKind {
    GameFiles, // both files can be read
    Mismatched, // both can be read, but images start past the end of the graphics file
    NameNotText, // the folder's name is not text (as FolderNameProblem refuses it)
    FolderMissing,
    NotAFolder,
    FolderUnreadable,
    NoGameFiles, // neither file in any of the folders looked in
    IndexOnly, // an index with no graphics file beside it
    GraphicsOnly, // a graphics file with no index beside it
    IndexUnreadable,
    GraphicsUnreadable,
};

struct FolderVerdict {
    VerdictKind Kind = VerdictKind::NoGameFiles;
    // The files found, as host paths and as shown: relative to the folder judged, '/'
    // between folders.
    std::filesystem::path IndexFile, GraphicsFile;
    std::string IndexShown, GraphicsShown;
    int64_t Entries = 0; // the index's whole records
    uint64_t GraphicsBytes = 0;
    int64_t ImagesPastEnd = 0; // images starting at or past the graphics file's end
    std::string Detail; // the system's reason, for the unreadable cases

    // Whether opening the folder loads the game's files.
    bool HoldsGame() const
    {
        return Kind == VerdictKind::GameFiles || Kind == VerdictKind::Mismatched;
    }
};

FolderVerdict JudgeFolder(const std::filesystem::path& folder);

// The verdict in one line of UTF-8, for example "Game files found: Data/CSG1i.DAT (69,917
// entries) and Data/CSG1.DAT (40 MB)" or "No CSG1.DAT next to the index (Data/csg1i.dat)".
std::string VerdictText(const FolderVerdict& verdict);

} // namespace gamedata
