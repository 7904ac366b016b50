/*
 * Answers the game host's registry and file questions from containers a test fills, and notes what
 * it was asked along the way. A key holds a reference to the host and reads its values at the
 * moment of each call, so the host must outlive its keys.
 */
#include "FakeGameHost.h"

namespace testsupport {

namespace {

class FakeKey final : public gamedata::RegistryKey {
public:
    explicit FakeKey(FakeGameHost& host)
        : m_host(host)
    {
        ++m_host.KeysOpen;
    }
    ~FakeKey() override { --m_host.KeysOpen; }

    gamedata::RegistryValue ReadString(std::string_view valueName) const override
    {
        const auto it = m_host.Values.find(std::string(valueName));
        return it == m_host.Values.end() ? gamedata::RegistryValue {} : it->second;
    }

private:
    FakeGameHost& m_host;
};

} // namespace

std::unique_ptr<gamedata::RegistryKey> FakeGameHost::OpenMachineKey(std::string_view keyPath)
{
    // Noted before the existence check, so the path is known even when no key is returned.
    OpenedKeyPath = keyPath;
    if (!KeyExists)
        return nullptr;
    return std::make_unique<FakeKey>(*this);
}

std::optional<std::filesystem::path> FakeGameHost::FindFile(std::string_view windowsPath)
{
    const auto it = Files.find(std::string(windowsPath));
    if (it == Files.end())
        return std::nullopt;
    return it->second;
}

void FakeGameHost::ForEachGameFolder(const gamedata::GameFolderVisitor& tryFolder)
{
    for (const std::filesystem::path& folder : GameFolders) {
        // Noted before the visit, so the folder that ends the search is listed too.
        TriedFolders.push_back(folder);
        if (tryFolder(folder))
            return;
    }
}

} // namespace testsupport
