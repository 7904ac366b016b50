#pragma once

#include <filesystem>

namespace gamedata {

// A path as a user would write it: "." dropped, ".." taken back, and the drive links of a
// Wine prefix (the links in its dosdevices folder) replaced by where they lead, so that
// ".../dosdevices/../drive_c/Games" and ".../dosdevices/c:/Games" both read
// ".../drive_c/Games". Other links stay as they are, except one that ".." goes up from,
// which leads where the system would. For showing only: what the user chose is what is
// opened. Looks at the links on the way, so it reads the file system.
std::filesystem::path ShownPath(const std::filesystem::path& path);

} // namespace gamedata
