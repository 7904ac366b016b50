/*
 * Turns a finished sprite set into a folder that looks like an installed game under Wine.
 * WriteWinePrefix first decides whether it may touch the folder, then writes a marker, the two
 * data files, the drive link and the registry text, stopping at the first step that fails.
 * ReplaceFile and ReplaceSymlink build each item under a ".new" name and rename it into place.
 * DataFolder and kGameFolder spell the same location, one as a host path and one as a Windows
 * path, so they must change together.
 */
#include "DemoPrefix.h"

#include <GameFiles.h>
#include <system_error>
#include <vector>

namespace demoset {

namespace {

// Only the presence of this file is tested, not its content. Renaming it would make folders
// written earlier look foreign, and they would be refused.
constexpr const char* kMarkerName = ".spriteglass-demo";

// Doubles backslashes and escapes quotes, as the Wine registry file stores strings.
std::string RegistryEscaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// The temporary sits in the same folder as `path`, because a rename cannot cross file systems. If
// writing fails, the old file at `path` is untouched.
bool ReplaceFile(
    const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    std::filesystem::path temporary = path;
    temporary += ".new";
    if (!spritewriter::WriteFile(temporary.string(), bytes, error))
        return false;
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// `target` is stored in the link as given, so a relative one is resolved from the link's own
// folder: "../drive_c" inside dosdevices leads to drive_c beside it.
bool ReplaceSymlink(
    const std::filesystem::path& link, const std::filesystem::path& target, std::string& error)
{
    std::filesystem::path temporary = link;
    temporary += ".new";
    std::error_code ec;
    std::filesystem::create_directories(link.parent_path(), ec);
    // Clears a leftover from an interrupted run, since create_symlink fails when the name is
    // taken. Each call resets `ec`, so a folder that could not be made shows up as the error of
    // create_symlink.
    std::filesystem::remove(temporary, ec);
    std::filesystem::create_symlink(target, temporary, ec);
    if (!ec)
        std::filesystem::rename(temporary, link, ec);
    if (ec) {
        error = "cannot make the link " + link.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return { text.begin(), text.end() };
}

// The game's Data folder, where kGameFolder maps to inside the prefix.
std::filesystem::path DataFolder(const std::filesystem::path& folder)
{
    return folder / "drive_c" / "Games" / "RollerCoaster Tycoon" / "Data";
}

} // namespace

std::filesystem::path PrefixIndexFile(const std::filesystem::path& folder)
{
    return DataFolder(folder) / "csg1i.dat";
}

std::filesystem::path PrefixGraphicsFile(const std::filesystem::path& folder)
{
    return DataFolder(folder) / "csg1.dat";
}

std::string SystemRegistryText()
{
    // The key's time stamp is a fixed moment, so the file is the same on every run: Unix
    // time 1700000000 on the key line, the same moment in 100 ns units since 1601 on #time.
    std::string key(gamedata::kGameRegistryKey.substr(1));
    std::string text = "WINE REGISTRY Version 2\n"
                       ";; All keys relative to \\\\Machine\n"
                       "\n"
                       "#arch=win32\n"
                       "\n";
    text += "[" + RegistryEscaped(key) + "] 1700000000\n";
    text += "#time=1da1747c66d0000\n";
    text += "\"" + std::string(gamedata::kGraphicsFolderValue) + "\"=\""
        + RegistryEscaped(kGameFolder) + "\"\n";
    text += "\"" + std::string(gamedata::kIndexFolderValue) + "\"=\""
        + RegistryEscaped(std::string(kGameFolder) + "\\") + "\"\n";
    return text;
}

bool WriteWinePrefix(const std::filesystem::path& folder, const spritewriter::SpriteFileWriter& set,
    std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        if (!fs::is_directory(folder, ec)) {
            error = folder.string() + " exists and is not a folder";
            return false;
        }
        // An empty folder is accepted without a marker. If the folder cannot be listed, is_empty
        // returns false, so it too is refused unless the marker is found.
        if (!fs::is_empty(folder, ec) && !fs::exists(folder / kMarkerName, ec)) {
            error = folder.string()
                + " is not empty and holds no demo installation; it is left alone";
            return false;
        }
    }
    fs::create_directories(folder, ec);
    // The test is on `ec` because create_directories also returns false, without an error, when
    // the folder already exists.
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }

    // The marker goes first so that a run that fails later leaves a folder the next run recognises
    // and can write again.
    return ReplaceFile(folder / kMarkerName,
               Bytes("A demo installation written by make-demo-install.\n"), error)
        && ReplaceFile(PrefixIndexFile(folder), set.Index(), error)
        && ReplaceFile(PrefixGraphicsFile(folder), set.Graphics(), error)
        && ReplaceSymlink(folder / "dosdevices" / "c:", "../drive_c", error)
        && ReplaceFile(folder / "system.reg", Bytes(SystemRegistryText()), error);
}

} // namespace demoset
