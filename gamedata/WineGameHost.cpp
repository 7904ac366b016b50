#include "WineGameHost.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace gamedata {

namespace {

class WineKey final : public RegistryKey {
public:
    explicit WineKey(WineRegistryKey key)
        : m_key(std::move(key))
    {
    }
    RegistryValue ReadString(std::string_view valueName) const override
    {
        return m_key.Read(valueName);
    }

private:
    WineRegistryKey m_key;
};

std::string HomeFromUserDatabase()
{
    // The size the system suggests is only a hint: a user's entry may need more (long
    // fields from a directory service), which getpwuid_r tells with ERANGE. The buffer is
    // then doubled, up to a bound no real entry comes near.
    constexpr size_t kMaxBuffer = 1024 * 1024;
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
    passwd entry {};
    passwd* result = nullptr;
    int error = 0;
    while (
        (error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result)) == ERANGE
        && buffer.size() < kMaxBuffer)
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !result || !result->pw_dir)
        return {};
    return result->pw_dir;
}

} // namespace

WineGameHost::WineGameHost(WineEnvironment env)
    : m_env(std::move(env))
{
}

std::unique_ptr<RegistryKey> WineGameHost::OpenMachineKey(std::string_view keyPath)
{
    std::optional<PrefixKey> found = FindPrefixWithKey(m_env, keyPath);
    if (!found)
        return nullptr;
    m_prefix = std::move(found->Prefix);
    return std::make_unique<WineKey>(std::move(found->Key));
}

std::optional<std::filesystem::path> WineGameHost::Prefix() const
{
    if (m_prefix)
        return m_prefix;
    const std::vector<std::filesystem::path> candidates = CandidatePrefixes(m_env);
    if (candidates.empty())
        return std::nullopt;
    return candidates.front();
}

std::optional<std::filesystem::path> WineGameHost::FindFile(std::string_view windowsPath)
{
    const std::optional<std::filesystem::path> prefix = Prefix();
    if (!prefix)
        return std::nullopt;
    return MapWindowsPath(*prefix, windowsPath, m_env.Root);
}

void WineGameHost::ForEachGameFolder(const GameFolderVisitor& tryFolder)
{
    ForEachWineGameFolder(m_env, tryFolder);
}

WineEnvironment ProcessWineEnvironment()
{
    WineEnvironment env;
    if (const char* prefix = std::getenv("WINEPREFIX"))
        env.WinePrefix = prefix;
    if (const char* home = std::getenv("HOME"); home && *home)
        env.Home = home;
    else
        env.Home = HomeFromUserDatabase();
    // The base folders only count when absolute; otherwise the defaults below home apply.
    for (const auto& [name, folder] : { std::pair { "XDG_CONFIG_HOME", &env.ConfigHome },
             std::pair { "XDG_DATA_HOME", &env.DataHome } }) {
        if (const char* value = std::getenv(name); value && *value == '/')
            *folder = value;
    }
    return env;
}

std::unique_ptr<GameHost> CreatePlatformGameHost()
{
    return std::make_unique<WineGameHost>(ProcessWineEnvironment());
}

} // namespace gamedata
