// Entries compared per second between two installations: the full demo set (69,917 entries,
// about 40 MB of graphics) against a copy of it laid out differently (every entry's data
// 4 KiB further on, after filler), in which every 250th entry's first byte is changed and
// the index is 1,000 entries shorter. Both are read from files on disk through the graphics
// file the viewer opens, each pair decoded whole on both sides and compared, as the
// comparison's background pass does. The marks found are printed, so that the run shows it
// compared what it claims to.
#include <DemoSet.h>
#include <EntryComparison.h>
#include <GraphicsFile.h>
#include <SpriteWriter.h>
#include <TempFolder.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using gamedata::TIndexEntry;

constexpr uint32_t kShift = 4096;
constexpr int64_t kChangedEvery = 250;
constexpr int64_t kShorterBy = 1000;

struct Side {
    std::unique_ptr<gamedata::GraphicsFile> File;
    render::ComparedFiles Files;
};

struct Fixture {
    TempFolder Folder { "spriteglass-comparison-bench" };
    Side Here;
    Side There;
};

Fixture* g_fixture = nullptr;

Side Open(const std::filesystem::path& folder, std::vector<uint8_t> index,
    const std::vector<uint8_t>& graphics)
{
    std::string error;
    const std::filesystem::path file = folder / "csg1.dat";
    if (!spritewriter::WriteFile(file.string(), graphics, error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", file.string().c_str(), error.c_str());
        std::exit(1);
    }
    Side side;
    side.File = gamedata::GraphicsFile::Open(file, error);
    if (!side.File) {
        std::fprintf(stderr, "cannot open %s: %s\n", file.string().c_str(), error.c_str());
        std::exit(1);
    }
    side.Files.Index = std::make_shared<gamedata::SpriteIndex>(std::move(index));
    side.Files.Graphics = side.File.get();
    return side;
}

void Build(Fixture& f)
{
    std::printf("building the full demo set and its copy laid out differently\n");
    const spritewriter::SpriteFileWriter set = demoset::BuildFullSet();
    const std::vector<uint8_t>& index = set.Index();
    const std::vector<uint8_t>& graphics = set.Graphics();

    std::vector<uint8_t> otherGraphics(kShift + graphics.size(), 0xEE);
    std::copy(graphics.begin(), graphics.end(), otherGraphics.begin() + kShift);
    const int64_t entries = static_cast<int64_t>(set.EntryCount()) - kShorterBy;
    std::vector<uint8_t> otherIndex;
    for (int64_t i = 0; i < entries; ++i) {
        TIndexEntry record;
        gamedata::ReadIndexRecord(
            std::span(index).subspan(static_cast<size_t>(i) * 16, 16), record);
        const render::EntryKind kind = render::KindOfEntry(record.Flags);
        const bool image = kind == render::EntryKind::Plain || kind == render::EntryKind::RunLength;
        if (image)
            record.StartAddress += kShift;
        if (image && i % kChangedEvery == 0 && kind == render::EntryKind::Plain) {
            // A plain image's first byte, in the copy only.
            uint8_t& b = otherGraphics[record.StartAddress];
            b = static_cast<uint8_t>(b == 77 ? 78 : 77);
        } else if (image && i % kChangedEvery == 0) {
            record.Xoff = static_cast<int16_t>(record.Xoff + 1);
        }
        const gamedata::IndexRecordBytes bytes = gamedata::EncodeIndexRecord(record);
        otherIndex.insert(otherIndex.end(), bytes.begin(), bytes.end());
    }
    std::filesystem::create_directories(f.Folder.Path() / "here");
    std::filesystem::create_directories(f.Folder.Path() / "there");
    f.Here = Open(f.Folder.Path() / "here", index, graphics);
    f.There = Open(f.Folder.Path() / "there", otherIndex, otherGraphics);
}

void BM_CompareEveryPair(benchmark::State& state)
{
    const Fixture& f = *g_fixture;
    const int64_t here = f.Here.Files.EntryCount();
    const int64_t there = f.There.Files.EntryCount();
    const int64_t pairs = std::max(here, there);
    render::EntryMarks marks(static_cast<size_t>(pairs));
    for (auto _ : state) {
        for (int64_t i = 0; i < pairs; ++i)
            marks[static_cast<size_t>(i)] = render::EntryMark::WithComparison(
                0, render::CompareEntry(f.Here.Files, f.There.Files, i));
        benchmark::DoNotOptimize(marks.data());
    }
    state.SetItemsProcessed(state.iterations() * pairs);
    state.SetLabel(render::ComparisonSummaryText(render::CountComparison(marks, here, there)));
}
BENCHMARK(BM_CompareEveryPair)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Fixture fixture;
    Build(fixture);
    g_fixture = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    g_fixture = nullptr;
    benchmark::Shutdown();
    return 0;
}
