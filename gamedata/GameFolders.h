#pragma once

#include "GameFiles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gamedata {

// Where the game's releases keep their files, for when no registry holds the game's key,
// and how a folder is seen to hold the game. Which folders a platform tries, and in which
// order, is its host's (GameHost::ForEachGameFolder): Win32GameHost on Windows,
// ForEachWineGameFolder (WinePrefix.h) elsewhere.

// GOG's id of RollerCoaster Tycoon Deluxe: GOG Galaxy's key on Windows and the "appName"
// of Heroic's GOG installations.
inline constexpr std::string_view kGameGogId = "1207658945";
// GOG Galaxy's key for the game under HKEY_LOCAL_MACHINE (32-bit view), and its value
// naming the game's folder.
inline constexpr std::string_view kGogGameKey = "\\SOFTWARE\\GOG.com\\Games\\1207658945";
inline constexpr std::string_view kGogPathValue = "path";
// The Steam release's folder in a library's steamapps/common.
inline constexpr std::string_view kSteamGameFolder = "RollerCoaster Tycoon Deluxe";

// The folders the releases' installers offer, below three folders of Windows.
enum class WindowsBaseFolder {
    DriveC, // C:
    ProgramFilesX86, // %ProgramFiles(x86)%
    ProgramFiles, // %ProgramFiles%
};

struct WindowsDefaultFolder {
    WindowsBaseFolder Base;
    std::string_view Below;
};

inline constexpr WindowsDefaultFolder kWindowsDefaultFolders[] = {
    { WindowsBaseFolder::DriveC, "GOG Games\\RollerCoaster Tycoon Deluxe" },
    { WindowsBaseFolder::ProgramFilesX86, "GOG Galaxy\\Games\\RollerCoaster Tycoon Deluxe" },
    { WindowsBaseFolder::ProgramFilesX86, "Hasbro Interactive\\RollerCoaster Tycoon" },
    { WindowsBaseFolder::ProgramFiles, "Hasbro Interactive\\RollerCoaster Tycoon" },
};

// OpenRCT2, a game engine that runs the game's data, records the game's folder in its
// settings file, config.ini (in Documents\OpenRCT2 on Windows, $XDG_CONFIG_HOME/OpenRCT2
// elsewhere), as the key rct1_path of the section [general]:
//
//   [general]
//   rct1_path = "C:\\GOG Games\\RollerCoaster Tycoon Deluxe\\"
//
// Sections and keys are matched regardless of case; a quoted value escapes '\' and '"'
// with a backslash; '#' starts a comment outside quotes. The value of the key (the last
// one when it is there twice), possibly empty; nothing when the key is not there or the
// text does not parse (binary text, a quoted value cut short).
std::optional<std::string> ParseOpenRct2GamePath(std::string_view ini);

// The game's two files from `root`, the folder the game is installed in: from root/Data,
// else root/RCTdeluxe_install/Data (the Steam release's, whose top-level Data holds no
// index), both files from the same folder: the index csg1i.dat and the graphics csg1.dat,
// else csg1.1, names matched regardless of case. A folder holds the game only when both
// files can be read: the result then has FilesLoaded set; otherwise it carries the
// problem of the first of those Data folders that holds an index (IndexFileMissing when
// none does), and nothing is kept open.
GameFiles OpenGameFolder(const std::filesystem::path& root);

// The game's files from a folder the user chose: the folder itself when it holds both
// files (the game's Data folder, or any folder the two files sit in), else the folder as
// the game's folder or its RCTdeluxe_install folder (its Data, its RCTdeluxe_install/Data).
// The problem, when none of them holds the game, is that of the first of them that holds
// an index: IndexFileMissing when none does, GraphicsFileMissing when the
// graphics file is missing beside it, or the reason a file cannot be read.
GameFiles OpenChosenFolder(const std::filesystem::path& folder);

// The folders a chosen folder's files are looked for in, in the order OpenChosenFolder tries
// them: the folder itself, then its Data and RCTdeluxe_install/Data (those that exist).
std::vector<std::filesystem::path> ChosenFolderDataFolders(const std::filesystem::path& folder);

// The game's two files in one Data folder, as the folder opens them: the index csg1i.dat
// and the graphics csg1.dat, else csg1.1, matched regardless of case; each when it exists.
struct DataFolderFiles {
    std::optional<std::filesystem::path> Index;
    std::optional<std::filesystem::path> Graphics;
};
DataFolderFiles FindDataFolderFiles(const std::filesystem::path& data);

// A host path as UTF-8 text, to be shown. It never fails: on Windows, where names may hold
// unpaired UTF-16 surrogates, each of those becomes U+FFFD; elsewhere the name's bytes are
// taken as they are.
std::string Utf8Path(const std::filesystem::path& path);

} // namespace gamedata
