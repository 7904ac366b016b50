#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gamedata {

// What a registry value read as a string turned out to be.
enum class RegistryValueKind {
    String, // REG_SZ or REG_EXPAND_SZ (the text is not expanded)
    Missing, // no such value: reads as the empty string
    NotString, // present, but of another type (a DWORD, binary data, ...)
};

struct RegistryValue {
    RegistryValueKind Kind = RegistryValueKind::Missing;
    std::string Text; // UTF-8; empty unless Kind is String
};

// An open registry key, read-only. Destroying it closes the key.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    virtual RegistryValue ReadString(std::string_view valueName) const = 0;
};

// Called with each folder the game may be installed in, until it answers true (the
// folder held the game).
using GameFolderVisitor = std::function<bool(const std::filesystem::path&)>;

// What finding the game needs from the platform: the machine-wide registry the game's
// installer wrote into, and a file system that understands the game's own (Windows) file
// names. On Windows both are the system's own; elsewhere they come from the Wine prefix
// the game is installed in.
class GameHost {
public:
    virtual ~GameHost() = default;

    // Opens an existing key under HKEY_LOCAL_MACHINE for reading; never creates one.
    // `keyPath` is written as Windows writes it, e.g. "\Software\Vendor\Product".
    // Returns null when the key cannot be opened.
    virtual std::unique_ptr<RegistryKey> OpenMachineKey(std::string_view keyPath) = 0;

    // The host path of the file or folder that a Windows path names, or nothing when
    // nothing exists there. Whether it can be read is for the caller to find out.
    virtual std::optional<std::filesystem::path> FindFile(std::string_view windowsPath) = 0;

    // The folders the game's releases install it into, for when no registry holds the
    // game's key: host paths, in the order they are tried, each handed to `tryFolder`
    // until it answers true. Which folders, and in which order, is the platform's (see
    // GameFolders.h); a host that knows none hands none.
    virtual void ForEachGameFolder(const GameFolderVisitor& tryFolder) { (void)tryFolder; }
};

// The host for the platform the program runs on: the Win32 registry on Windows, the Wine
// registry and drive mapping of the game's prefix everywhere else.
std::unique_ptr<GameHost> CreatePlatformGameHost();

} // namespace gamedata
