#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gamedata {

// The places a Linux desktop lists beside its folders, read from the desktop's own files
// and never written: the user's folders (xdg-user-dirs), the bookmarks GTK and KDE keep,
// and the mounted volumes, from the kernel's mount table as text. Nothing here looks at a
// mount itself (no statfs), so that a network mount that hangs cannot hold anything up.

struct Place {
    std::string Name; // UTF-8
    std::filesystem::path Folder;
    friend bool operator==(const Place&, const Place&) = default;
};

// $XDG_CONFIG_HOME/user-dirs.dirs, shell assignments such as
//   XDG_DOWNLOAD_DIR="$HOME/Downloads"
// each named by its folder's last component. A folder that is the home itself (how a
// user turns one off) or that is not "$HOME/..." or absolute is left out.
std::vector<Place> ParseUserDirs(std::string_view text, const std::filesystem::path& home);

// GTK's bookmarks ($XDG_CONFIG_HOME/gtk-3.0/bookmarks): one "file:///path%20escaped label"
// a line, the label optional (the folder's name then). Other schemes (sftp://, smb://)
// name no local folder and are left out.
std::vector<Place> ParseGtkBookmarks(std::string_view text);

// KDE's places ($XDG_DATA_HOME/user-places.xbel), XBEL:
//   <bookmark href="file:///home/me/Games"><title>Games</title>
//     <info><metadata owner="http://www.kde.org"><IsHidden>true</IsHidden>...
// The file:// bookmarks that are not hidden; text that is not XBEL gives none.
std::vector<Place> ParseKdePlaces(std::string_view xbel);

// One line of /proc/self/mountinfo:
//   36 35 98:0 /mnt1 /mnt/games rw,noatime master:1 - ext4 /dev/sdb1 rw
struct Mount {
    std::filesystem::path MountPoint; // with the kernel's \040-style escapes undone
    std::string Type;
    std::string Source;
    friend bool operator==(const Mount&, const Mount&) = default;
};
// Lines that do not have the fields are skipped.
std::vector<Mount> ParseMountInfo(std::string_view text);

// The mounts a user keeps files on, as the desktops show them: those mounted below
// /media, /run/media, /mnt or the home folder, of a disk's or a network's file system
// (not the system's own: no proc, tmpfs, squashfs images, overlays), each mount point once
// (the last mount there, which hides the ones before), named by its last component.
std::vector<Place> UserVolumes(const std::vector<Mount>& mounts, const std::filesystem::path& home);

// The places of a home, read from its files: the user's folders of
// `configHome`/user-dirs.dirs, then the bookmarks of `configHome`/gtk-3.0/bookmarks and of
// `dataHome`/user-places.xbel (KDE's), and the volumes of `mountInfo` (the text of
// /proc/self/mountinfo). A user's folder or bookmark that points at nothing (or at what
// is not a folder) is left out, and so is one listed already (the home itself, a folder
// bookmarked on both desktops). Looks at the folders the files name, not at the mounts.
struct DesktopPlaces {
    std::vector<Place> UserFolders;
    std::vector<Place> Bookmarks;
    std::vector<Place> Volumes;
};
DesktopPlaces ReadDesktopPlaces(const std::filesystem::path& home,
    const std::filesystem::path& configHome, const std::filesystem::path& dataHome,
    std::string_view mountInfo);

} // namespace gamedata
