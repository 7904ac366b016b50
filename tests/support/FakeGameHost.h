#pragma once

#include <GameHost.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A registry and file system held in maps. Windows paths are looked up exactly as given,
// so a test sees the exact path the locator built.
class FakeGameHost final : public gamedata::GameHost {
public:
    bool KeyExists = true;
    std::map<std::string, gamedata::RegistryValue> Values;
    std::map<std::string, std::filesystem::path> Files; // Windows path -> host path
    std::string OpenedKeyPath; // what the locator asked for
    int KeysOpen = 0; // keys opened and not yet closed
    std::vector<std::filesystem::path> GameFolders; // handed over in this order
    std::vector<std::filesystem::path> TriedFolders; // those the locator looked into

    void SetString(const std::string& name, const std::string& text)
    {
        Values[name] = { gamedata::RegistryValueKind::String, text };
    }

    std::unique_ptr<gamedata::RegistryKey> OpenMachineKey(std::string_view keyPath) override;
    std::optional<std::filesystem::path> FindFile(std::string_view windowsPath) override;
    void ForEachGameFolder(const gamedata::GameFolderVisitor& tryFolder) override;
};

} // namespace testsupport
