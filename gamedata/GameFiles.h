#pragma once

#include "GameHost.h"
#include "GraphicsFile.h"
#include "SpriteIndex.h"

#include <memory>
#include <string>

namespace gamedata {

inline constexpr std::string_view kGameRegistryKey
    = "\\Software\\Fish Technology Group\\RollerCoaster Tycoon Setup";
inline constexpr std::string_view kIndexFolderValue = "SetupPath";
inline constexpr std::string_view kGraphicsFolderValue = "Path";
inline constexpr std::string_view kIndexFileName = "Data\\csg1i.dat";
inline constexpr std::string_view kGraphicsFileName = "Data\\csg1.dat";

// The names the game's releases also use, tried in this order after the names above when
// nothing exists under those: the graphics file as csg1.1 (its name on the game's CD and
// in a digital release), and both files in the RCTdeluxe_install folder of the Steam
// release. The first name that exists is the one used, readable or not.
inline constexpr std::string_view kIndexFileNames[]
    = { kIndexFileName, "RCTdeluxe_install\\Data\\csg1i.dat" };
inline constexpr std::string_view kGraphicsFileNames[] = { kGraphicsFileName, "Data\\csg1.1",
    "RCTdeluxe_install\\Data\\csg1.dat", "RCTdeluxe_install\\Data\\csg1.1" };

// The index is held in memory and addressed with 32-bit offsets; the game's own index is
// about 1 MiB, so anything near this size is not an index.
inline constexpr uint64_t kMaxIndexFileSize = 256ull * 1024 * 1024;

// Which check stopped the search for the game's files. The first five each name a missing
// piece, in the order they are looked for: the game's registry key, the index folder's
// value, the index file, the graphics folder's value, the graphics file. The others cover
// what those do not: a registry value of the wrong type, and a file that exists but cannot
// be read.
enum class LocateProblem {
    None,
    RegistryKeyMissing,
    SetupPathMissing,
    IndexFileMissing,
    DataPathMissing,
    GraphicsFileMissing,
    SetupPathNotString,
    DataPathNotString,
    IndexFileUnreadable,
    GraphicsFileUnreadable,
};

struct GameFiles {
    // Found through the registry: Windows paths, as built from the registry values (the
    // accepted name that exists, or the first one when none does). Found in a folder: the
    // host paths below, in UTF-8.
    std::string IndexPath;
    std::string GraphicsPath;
    // The files on the host's file system, when they exist.
    std::filesystem::path IndexHostPath;
    std::filesystem::path GraphicsHostPath;
    SpriteIndex IndexStream; // empty unless the index file was read
    std::unique_ptr<GraphicsFile> GraphicsStream; // null unless the graphics file is open
    bool FilesLoaded = false; // both files open; nothing reads either file before this
    LocateProblem Problem = LocateProblem::None;
    std::string ProblemDetail; // the system's reason, for the unreadable cases
};

// The two steps both ways of finding the game end with, each stopping with its problem
// (IndexFileUnreadable, GraphicsFileUnreadable) and the system's reason when it fails:
// the whole index file loaded into files.IndexStream, and files.GraphicsStream opened on
// the graphics file.
bool LoadIndexFile(const std::filesystem::path& file, GameFiles& files);
bool OpenGraphicsFile(const std::filesystem::path& file, GameFiles& files);

// Finds the game through its registry key, loads the index and opens the graphics file,
// stopping at the first check that fails. At most one problem is reported. Only when no
// registry holds the key does it look in the folders the host names (ForEachGameFolder),
// taking the first that holds the game (OpenGameFolder); when none does, the problem is
// RegistryKeyMissing, as without the search.
GameFiles LocateGameFiles(GameHost& host);

// The text the user is shown for a problem; empty for None.
std::string ProblemMessage(LocateProblem problem, const std::string& detail = {});

// Appends `relativeName` to `folder`, adding a backslash between them unless the folder
// already ends in one.
std::string JoinWindowsPath(std::string folder, std::string_view relativeName);

} // namespace gamedata
