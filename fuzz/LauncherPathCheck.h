#pragma once

// What becomes of a path read from a launcher's file, for the launcher fuzz targets: no
// folder, or an absolute host path; "~/x" below the home folder, an absolute path as it is.
#include <LauncherConfigs.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzcheck {

// The text with every byte outside printable ASCII as \xHH, for the report of a failure.
inline std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    return out;
}

inline void CheckLauncherPath(const std::string& text)
{
    static const std::filesystem::path home = "/home/me";
    const std::optional<std::filesystem::path> folder = gamedata::LauncherPath(text, home);
    if (!folder)
        return;
    const std::string& path = folder->native();
    const bool fromHome = text == "~" || text.starts_with("~/");
    // A NUL would cut the path short wherever the file system is asked about it.
    if (!folder->is_absolute() || path.find('\0') != std::string::npos
        || (fromHome && !path.starts_with("/home/me/")) || (!fromHome && path != text)) {
        std::fprintf(stderr, "launcher path \"%s\" became \"%s\"\n", Escaped(text).c_str(),
            Escaped(path).c_str());
        std::abort();
    }
}

} // namespace fuzzcheck
