#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gamedata {

// Looking things up in the host's own file system, as both platforms do it.

// A launcher's or another program's settings file (libraryfolders.vdf, a Lutris or Heroic
// game file, Heroic's installed.json, OpenRCT2's config.ini) larger than this is skipped;
// real ones are a few KiB.
inline constexpr uint64_t kMaxLauncherFileSize = 1024 * 1024;

// Whether something exists at `path`; false, not an error, when it cannot be told.
bool Exists(const std::filesystem::path& path);

// `c` in lower case when it is an ASCII capital, else `c` itself: the folding that
// Windows names and registry keys are compared with here.
char FoldAscii(char c);

// Whether two names are the same regardless of ASCII case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The entry of `folder` named `name` regardless of ASCII case, as Windows matches names:
// the exact name first, then the first match in name order, so that the choice does not
// depend on the order the folder lists its entries in. Symlinks are followed; nothing when
// nothing exists under the name (a broken link or a loop counts as nothing).
std::optional<std::filesystem::path> FindEntryIgnoringCase(
    const std::filesystem::path& folder, std::string_view name);

// A whole file's text, opened without waiting and only when it is a regular file;
// nothing when it cannot be read or is larger than `maxBytes`.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, uint64_t maxBytes);

} // namespace gamedata
