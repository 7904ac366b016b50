// Finding the game's prefix among many: a player with 50 Proton prefixes, each with a
// registry of 4 MB, the game's key only in the last one tried. Looking must stay well
// under 100 ms, so a registry that cannot hold the key is passed over without parsing.
//
// And the same player with no key anywhere, the Steam release never started under Proton:
// every registry is looked through in vain before the game's folder is found in the last
// of five Steam libraries; that too must stay under 100 ms.
//
// The prefixes are written once into a temporary home; the files stay in the page cache
// after the first run, so the figures are warm starts.
#include <benchmark/benchmark.h>

#ifndef _WIN32
#include <GameFiles.h>
#include <GameFolders.h>
#include <WineGameHost.h>
#include <WinePrefix.h>
#include <WineRegistry.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kPrefixes = 50;
constexpr size_t kRegistryBytes = 4 * 1000 * 1000;

// A registry of about kRegistryBytes, of the kinds of keys a used prefix holds.
std::string BusyRegistry(int prefix, bool withGame)
{
    std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                       "#arch=win64\n\n";
    for (int i = 0; text.size() < kRegistryBytes; ++i) {
        text += "[Software\\\\Classes\\\\CLSID\\\\{" + std::to_string(prefix * 1000000 + i)
            + "-0000-0000-C000-000000000046}\\\\InprocServer32] 1700000000\n"
              "#time=1da1747c66d0000\n@=\"C:\\\\windows\\\\system32\\\\ole32.dll\"\n"
              "\"ThreadingModel\"=\"Both\"\n\"Flags\"=dword:0000000"
            + std::to_string(i % 10) + "\n\n";
    }
    if (withGame)
        text += "[Software\\\\Wow6432Node\\\\Fish Technology Group\\\\RollerCoaster Tycoon "
                "Setup] 1700000000\n#time=1d9\n\"SetupPath\"=\"C:\\\\Park\\\\\"\n"
                "\"Path\"=\"C:\\\\Park\\\\\"\n";
    return text;
}

class ManyPrefixes {
public:
    ManyPrefixes()
    {
        m_home = fs::temp_directory_path()
            / ("spriteglass-locate-bench-" + std::to_string(std::random_device {}()));
        const fs::path compatdata = m_home / ".local/share/Steam/steamapps/compatdata";
        for (int i = 0; i < kPrefixes; ++i) {
            const fs::path pfx = compatdata / std::to_string(100000 + i) / "pfx";
            fs::create_directories(pfx);
            std::ofstream(pfx / "system.reg", std::ios::binary)
                << BusyRegistry(i, i == kPrefixes - 1);
            m_bytes += fs::file_size(pfx / "system.reg");
        }
    }
    ~ManyPrefixes()
    {
        std::error_code ignored;
        fs::remove_all(m_home, ignored);
    }

    gamedata::WineEnvironment Env() const
    {
        gamedata::WineEnvironment env;
        env.Home = m_home.string();
        return env;
    }
    uintmax_t Bytes() const { return m_bytes; }

private:
    fs::path m_home;
    uintmax_t m_bytes = 0;
};

const ManyPrefixes& Prefixes()
{
    static const ManyPrefixes prefixes;
    return prefixes;
}

void BM_FindKeyAmongManyPrefixes(benchmark::State& state)
{
    const gamedata::WineEnvironment env = Prefixes().Env();
    for (auto _ : state) {
        std::optional<gamedata::PrefixKey> found
            = gamedata::FindPrefixWithKey(env, gamedata::kGameRegistryKey);
        if (!found || found->Key.Read("SetupPath").Text != "C:\\Park\\")
            state.SkipWithError("the game's key was not found in the last prefix");
        benchmark::DoNotOptimize(found);
    }
    state.counters["prefixes"] = kPrefixes;
    state.counters["registries_MB"] = static_cast<double>(Prefixes().Bytes()) / 1e6;
}
BENCHMARK(BM_FindKeyAmongManyPrefixes)->Unit(benchmark::kMillisecond);

// The home of a player without the game's key: 50 Proton prefixes with registries of 4 MB
// in the native Steam's library, four more libraries, and the Steam release's files (an
// index as large as the game's own) only in the last library's steamapps/common.
class KeylessHome {
public:
    static constexpr int kLibraries = 5;
    static constexpr uint64_t kIndexBytes = 69917 * 16;

    KeylessHome()
    {
        m_home = fs::temp_directory_path()
            / ("spriteglass-locate-bench-keyless-" + std::to_string(std::random_device {}()));
        const fs::path steam = m_home / ".local/share/Steam";
        for (int i = 0; i < kPrefixes; ++i) {
            const fs::path pfx
                = steam / "steamapps/compatdata" / std::to_string(100000 + i) / "pfx";
            fs::create_directories(pfx);
            std::ofstream(pfx / "system.reg", std::ios::binary) << BusyRegistry(i, false);
        }
        std::string vdf = "\"libraryfolders\"\n{\n";
        for (int i = 0; i < kLibraries; ++i) {
            const fs::path library = i == 0 ? steam : m_home / ("Library" + std::to_string(i));
            fs::create_directories(library / "steamapps");
            vdf += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + library.string()
                + "\"\n\t}\n";
            m_lastLibrary = library;
        }
        std::ofstream(steam / "steamapps/libraryfolders.vdf", std::ios::binary) << vdf << "}\n";
        const fs::path game = m_lastLibrary / "steamapps/common/RollerCoaster Tycoon Deluxe";
        fs::create_directories(game / "Data");
        fs::create_directories(game / "RCTdeluxe_install/Data");
        std::ofstream(game / "Data/CSG1.DAT", std::ios::binary) << std::string(1000, '\1');
        std::ofstream(game / "RCTdeluxe_install/Data/CSG1I.DAT", std::ios::binary)
            << std::string(kIndexBytes, '\0');
        std::ofstream(game / "RCTdeluxe_install/Data/CSG1.1", std::ios::binary)
            << std::string(1000, '\1');
    }
    ~KeylessHome()
    {
        std::error_code ignored;
        fs::remove_all(m_home, ignored);
    }

    gamedata::WineEnvironment Env() const
    {
        gamedata::WineEnvironment env;
        env.Home = m_home.string();
        return env;
    }

private:
    fs::path m_home;
    fs::path m_lastLibrary;
};

const KeylessHome& Keyless()
{
    static const KeylessHome home;
    return home;
}

// The whole of start-up's search as the window runs it: the key looked for in vain in
// every prefix, then the releases' folders until the game's.
void BM_LocateWithoutKeyInTheLastSteamLibrary(benchmark::State& state)
{
    const gamedata::WineEnvironment env = Keyless().Env();
    for (auto _ : state) {
        gamedata::WineGameHost host(env);
        gamedata::GameFiles files = gamedata::LocateGameFiles(host);
        if (!files.FilesLoaded || files.IndexStream.Size() != KeylessHome::kIndexBytes)
            state.SkipWithError("the game was not found in the last library");
        benchmark::DoNotOptimize(files);
    }
    state.counters["prefixes"] = kPrefixes;
    state.counters["libraries"] = KeylessHome::kLibraries;
}
BENCHMARK(BM_LocateWithoutKeyInTheLastSteamLibrary)->Unit(benchmark::kMillisecond);

// The part after the registries: the folders alone.
void BM_FindTheGamesFolderOnly(benchmark::State& state)
{
    const gamedata::WineEnvironment env = Keyless().Env();
    for (auto _ : state) {
        int tried = 0;
        bool found = false;
        gamedata::ForEachWineGameFolder(env, [&](const fs::path& folder) {
            ++tried;
            found = gamedata::OpenGameFolder(folder).FilesLoaded;
            return found;
        });
        if (!found || tried != KeylessHome::kLibraries)
            state.SkipWithError("the game was not found in the last library");
    }
}
BENCHMARK(BM_FindTheGamesFolderOnly)->Unit(benchmark::kMillisecond);

// The parts: listing the candidates, and the byte search over one registry.
void BM_ListCandidates(benchmark::State& state)
{
    const gamedata::WineEnvironment env = Prefixes().Env();
    for (auto _ : state) {
        std::vector<fs::path> candidates = gamedata::CandidatePrefixes(env);
        if (candidates.size() != kPrefixes)
            state.SkipWithError("not every prefix was listed");
        benchmark::DoNotOptimize(candidates);
    }
}
BENCHMARK(BM_ListCandidates)->Unit(benchmark::kMillisecond);

void BM_KeyNameSearchOnOneRegistry(benchmark::State& state)
{
    const std::string text = BusyRegistry(0, false);
    const gamedata::KeyNameSearch search(gamedata::kGameRegistryKey);
    for (auto _ : state) {
        bool may = search.In(text);
        if (may)
            state.SkipWithError("a registry without the key may hold it");
        benchmark::DoNotOptimize(may);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_KeyNameSearchOnOneRegistry)->Unit(benchmark::kMillisecond);

// Parsing the one registry that holds the key, for its values.
void BM_ParseTheGamesRegistry(benchmark::State& state)
{
    const std::string text = BusyRegistry(0, true);
    const std::vector<std::string> views
        = gamedata::RegistryKeyViews(gamedata::kGameRegistryKey, true);
    const std::vector<std::string_view> onlyKeys(views.begin(), views.end());
    for (auto _ : state) {
        std::optional<gamedata::WineRegistry> registry
            = gamedata::WineRegistry::Parse(text, onlyKeys);
        if (!registry || !gamedata::FindMachineKey(*registry, gamedata::kGameRegistryKey))
            state.SkipWithError("the game's key was not parsed");
        benchmark::DoNotOptimize(registry);
    }
}
BENCHMARK(BM_ParseTheGamesRegistry)->Unit(benchmark::kMillisecond);

} // namespace
#endif

BENCHMARK_MAIN();
