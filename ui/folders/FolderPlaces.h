#pragma once

#include <QString>
#include <vector>

class QListWidget;

// The places the folder dialog lists on its left, in sections: Home and File System, the
// user's folders, the desktop's bookmarks, the mounted volumes, and the game's folders on
// this computer. Only the first two are known at once; the others are looked for away
// from the GUI thread (FindPlaces) and added when found (AddPlaces).

namespace folderplaces {

inline constexpr int kFolderRole = 0x0100; // Qt::UserRole: a place's folder, '/' separated
inline constexpr int kSectionRole = 0x0101; // which section a place is in

enum class Section { Home, UserFolders, Bookmarks, Volumes, GameFolders };

struct FoundPlace {
    QString Name;
    QString Folder;
};

struct FoundPlaces {
    std::vector<FoundPlace> UserFolders, Bookmarks, Volumes;
};

// The desktop's places of this user's home and the mount table of this process.
FoundPlaces FindDesktopPlaces();

// The installations of the game the viewer's own search finds, named by where they were
// found. Reads launchers' files and registries.
std::vector<FoundPlace> FindGameFolders();

void AddHomeAndFileSystem(QListWidget* list);

// Adds a section under its heading (an item that cannot be chosen); nothing when empty.
void AddSection(QListWidget* list, Section section, const std::vector<FoundPlace>& places);

} // namespace folderplaces
