// Finding the game's prefix among many: a player with 50 Proton prefixes, each with a
// registry of 4 MB, the game's key only in the last one tried. Looking must stay well
// under 100 ms, so a registry that cannot hold the key is passed over without parsing.
//
// The prefixes are written once into a temporary home; the files stay in the page cache
// after the first run, so the figures are warm starts.
#include <benchmark/benchmark.h>

#ifndef _WIN32
#include <GameFiles.h>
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
