// Start-up work with an index as large as the game's (69,917 entries): find the game
// through the prefix's registry and map its paths, load the index, open the graphics file
// and show entry 0, as the window does before it first paints.
//
// The full demo set is written once into a temporary prefix and WINEPREFIX is pointed at
// it. The files stay in the page cache after the first run, so the figures are warm starts.
// Beside the whole start-up: the same with a registry the size of a used prefix's, and
// its parts on their own (reading the index file, reading the registry).
#include <DemoPrefix.h>
#include <DemoSet.h>
#include <EntryCursor.h>
#include <GameFiles.h>
#include <GraphicsFile.h>
#include <TempFolder.h>
#include <benchmark/benchmark.h>

#ifndef _WIN32
#include <WineGameHost.h>
#include <WinePrefix.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A temporary folder holding two prefixes with the full set: one with the demo's small
// system.reg and one whose system.reg also holds many other keys, as a used prefix does.
class FullInstall {
public:
    FullInstall()
    {
        const spritewriter::SpriteFileWriter set = demoset::BuildFullSet();
        std::string error;
        if (!demoset::WriteWinePrefix(Prefix(), set, error)
            || !demoset::WriteWinePrefix(BusyPrefix(), set, error)) {
            std::fprintf(stderr, "cannot write the full set: %s\n", error.c_str());
            std::exit(1);
        }
        m_graphicsBytes = set.Graphics().size();
        m_indexBytes = set.Index().size();
        WriteBusyRegistry();
    }

    fs::path Prefix() const { return m_folder.Path() / "prefix"; }
    fs::path BusyPrefix() const { return m_folder.Path() / "busy-prefix"; }
    size_t IndexBytes() const { return m_indexBytes; }
    size_t GraphicsBytes() const { return m_graphicsBytes; }
    uintmax_t BusyRegistryBytes() const { return fs::file_size(BusyPrefix() / "system.reg"); }

private:
    // About 4 MB of other keys before the game's, each with a few values, so that finding
    // the game's key means reading through all of them.
    void WriteBusyRegistry() const
    {
        const std::string game = demoset::SystemRegistryText();
        const size_t keys = game.find("\n[") + 1;
        std::string text = game.substr(0, keys);
        for (int i = 0; i < 20000; ++i) {
            text += "[Software\\\\Classes\\\\Demo.Document." + std::to_string(i)
                + "\\\\shell\\\\open] 1700000000\n";
            text += "#time=1da1747c66d0000\n";
            text += "@=\"Open document " + std::to_string(i) + "\"\n";
            text += "\"Command\"=\"C:\\\\Program Files\\\\Demo\\\\demo.exe \\\"%1\\\"\"\n";
            text += "\"Flags\"=dword:0000" + std::to_string(i % 10) + "0a0\n\n";
        }
        text += game.substr(keys);
        std::ofstream(BusyPrefix() / "system.reg", std::ios::binary | std::ios::trunc) << text;
    }

    TempFolder m_folder { "spriteglass-startup-bench" };
    size_t m_indexBytes = 0;
    size_t m_graphicsBytes = 0;
};

const FullInstall& Install()
{
    static const FullInstall install;
    return install;
}

void UsePrefix(const fs::path& prefix)
{
#ifdef _WIN32
    (void)prefix;
#else
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
#endif
}

// What the window does at start-up before it first paints: locate and open the files, read
// entry 0 through the cursor and format its six fields.
void StartUp(benchmark::State& state)
{
    const gamedata::GameFiles files
        = gamedata::LocateGameFiles(*gamedata::CreatePlatformGameHost());
    int32_t indexOffset = 0;
    gamedata::TIndexEntry current;
    gamedata::ShowIndexEntry(indexOffset, files.FilesLoaded, files.IndexStream, current);
    gamedata::IndexEntryTexts texts = gamedata::FormatIndexEntry(current);
    benchmark::DoNotOptimize(texts);
    if (!files.FilesLoaded)
        state.SkipWithError(gamedata::ProblemMessage(files.Problem, files.ProblemDetail).c_str());
}

void BM_StartUp(benchmark::State& state)
{
    UsePrefix(Install().Prefix());
    for (auto _ : state)
        StartUp(state);
    state.counters["entries"]
        = static_cast<double>(Install().IndexBytes() / gamedata::kIndexRecordSize);
    state.counters["graphics_MB"] = static_cast<double>(Install().GraphicsBytes()) / 1e6;
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

void BM_StartUpWithBusyRegistry(benchmark::State& state)
{
    UsePrefix(Install().BusyPrefix());
    for (auto _ : state)
        StartUp(state);
    state.counters["registry_MB"] = static_cast<double>(Install().BusyRegistryBytes()) / 1e6;
}
BENCHMARK(BM_StartUpWithBusyRegistry)->Unit(benchmark::kMillisecond);

// The index file read on its own: the part of start-up that grows with the index.
void BM_ReadIndexFile(benchmark::State& state)
{
    const fs::path index = demoset::PrefixIndexFile(Install().Prefix());
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!gamedata::ReadWholeFile(index, gamedata::kMaxIndexFileSize, bytes, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadIndexFile)->Unit(benchmark::kMillisecond);

#ifndef _WIN32
// Reading the registry and finding the game's key, on its own, for both registries.
void BM_FindGameKey(benchmark::State& state)
{
    gamedata::WineEnvironment env;
    env.WinePrefix = (state.range(0) ? Install().BusyPrefix() : Install().Prefix()).string();
    for (auto _ : state) {
        std::optional<gamedata::PrefixKey> found
            = gamedata::FindPrefixWithKey(env, gamedata::kGameRegistryKey);
        if (!found)
            state.SkipWithError("the game's key was not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindGameKey)->ArgName("busy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
