// Paints per second of the sprite renderer on a few kinds of entry, read from a real graphics
// file at every paint as the viewer does. Beside each entry:
//   Literal: the same entry painted pixel by pixel with QPainter setPen + drawPoint on a
//            QImage of the view's size, reading one byte per read from the file;
//   Floor:   only filling the 261 x 261 view with the background and reading the entry's
//            bytes in one read.
// A table of the ratios, measured side by side in this run, follows the figures (with
// --benchmark_repetitions, of the medians). Each benchmark times its own final run for it.
#include <GraphicsFile.h>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <SpriteRenderer.h>
#include <SpriteWriter.h>
#include <StepByStepPainter.h>
#include <TempFolder.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using gamedata::TIndexEntry;
using spritewriter::Picture;

constexpr int kView = render::kViewSize;
constexpr render::Color kBackground = render::PackColor(0, 0, 0);

struct BenchEntry {
    std::string Name;
    TIndexEntry Entry;
    size_t DataBytes = 0;
};

struct Fixture {
    TempFolder Folder { "spriteglass-render-bench" };
    std::unique_ptr<gamedata::GraphicsFile> File;
    std::vector<BenchEntry> Entries;
    render::TGamePalette Palette = render::CreateGamePalette();
};

Fixture* g_fixture = nullptr;

// Microseconds per paint of the runs with the most iterations, that is the measured ones
// (one per repetition) rather than those that only sized the run.
struct Timing {
    int64_t Iterations = 0;
    std::vector<double> Microseconds;
};
std::map<std::string, Timing> g_timings;

class RunTimer {
public:
    RunTimer(const benchmark::State& state, std::string name)
        : m_state(state)
        , m_name(std::move(name))
        , m_began(std::chrono::steady_clock::now())
    {
    }
    ~RunTimer()
    {
        const std::chrono::duration<double, std::micro> spent
            = std::chrono::steady_clock::now() - m_began;
        const int64_t iterations = m_state.iterations();
        if (iterations == 0)
            return;
        Timing& t = g_timings[m_name];
        if (iterations > t.Iterations)
            t = { iterations, {} };
        if (iterations == t.Iterations)
            t.Microseconds.push_back(spent.count() / static_cast<double>(iterations));
    }

private:
    const benchmark::State& m_state;
    std::string m_name;
    std::chrono::steady_clock::time_point m_began;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Sprite-like pixels: shaded bands, both remap ranges and a few black pixels.
uint8_t Shade(int x, int y)
{
    static const uint8_t kIndices[]
        = { 10, 12, 14, 16, 64, 66, 68, 100, 104, 202, 206, 210, 243, 247, 251, 254, 1 };
    return kIndices[(x / 3 + y / 5 + (x * y) % 7) % std::size(kIndices)];
}

// An irregular round sprite with a transparent outline, as most sprites are.
Picture RoundSprite(int width, int height)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = (x + 0.5) / width * 2 - 1;
            const double dy = (y + 0.5) / height * 2 - 1;
            const bool inside = dx * dx + dy * dy < 1.0 - 0.1 * ((x + y) % 3);
            p.At(x, y) = inside ? Shade(x, y) : 0;
        }
    }
    return p;
}

// Larger than the view both ways; left-aligned rows keep it storable as runs.
Picture LargeSprite()
{
    Picture p(330, 300);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width - y; ++x)
            p.At(x, y) = Shade(x, y);
    return p;
}

Picture PlainPicture()
{
    Picture p(kView, kView);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            p.At(x, y) = (x * 13 + y * 7) % 10 == 0 ? 0 : Shade(x, y);
    return p;
}

void Build(Fixture& f)
{
    spritewriter::SpriteFileWriter writer;
    auto add = [&](const std::string& name, TIndexEntry entry, const std::vector<uint8_t>& data) {
        entry.StartAddress = static_cast<uint32_t>(writer.Graphics().size());
        writer.Add(entry, data);
        f.Entries.push_back({ name, entry, data.size() });
    };
    auto runs = [](const Picture& p) {
        auto bytes = spritewriter::EncodeRunLength(p);
        if (!bytes) {
            std::fprintf(stderr, "picture cannot be stored as runs\n");
            std::exit(1);
        }
        return *bytes;
    };
    // Some data in front, so the entries do not sit at the start of the file.
    writer.Add({ 0, 4096, 1, 0, 0, 1 }, std::vector<uint8_t>(4096, 3));

    const Picture icon = RoundSprite(20, 20);
    add("icon 20x20 runs", { 0, 20, 20, -10, -10, gamedata::kFlagsRunLength }, runs(icon));
    const Picture sprite = RoundSprite(64, 64);
    add("sprite 64x64 runs", { 0, 64, 64, -32, -48, gamedata::kFlagsRunLength }, runs(sprite));
    const Picture large = LargeSprite();
    add("large 330x300 runs", { 0, 330, 300, -165, -150, gamedata::kFlagsRunLength }, runs(large));
    const Picture plain = PlainPicture();
    add("plain 261x261", { 0, kView, kView, -130, -130, gamedata::kFlagsPlain }, plain.Pixels);
    add("palette 236", { 0, 236, 1, 10, 0, gamedata::kFlagsPalette },
        spritewriter::EncodePaletteData(236, 9));

    std::string error;
    const std::string path = (f.Folder.Path() / "csg1.dat").string();
    if (!spritewriter::WriteFile(path, writer.Graphics(), error)
        || !(f.File = gamedata::GraphicsFile::Open(path, error))) {
        std::fprintf(stderr, "cannot write the graphics file: %s\n", error.c_str());
        std::exit(1);
    }
}

// The viewer's paint: the panel's fill, then the renderer.
void Paint(benchmark::State& state, const BenchEntry& e)
{
    std::vector<uint32_t> pixels(kView * kView);
    render::ViewSurface surface(pixels.data(), kView, kView, kView);
    const render::RemapSelection remap;
    size_t lines = 0;
    {
        const RunTimer timer(state, "Paint/" + e.Name);
        for (auto _ : state) {
            surface.Fill(kBackground);
            const auto line = render::PaintSprite(
                e.Entry, g_fixture->File.get(), g_fixture->Palette, remap, surface);
            lines += line.has_value();
            benchmark::DoNotOptimize(pixels.data());
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(lines);
    state.SetItemsProcessed(state.iterations());
}

// A pen and one point per pixel on a QPainter.
class QPainterSurface {
public:
    explicit QPainterSurface(QPainter& painter)
        : m_painter(painter)
    {
    }
    int Width() const { return kView; }
    int Height() const { return kView; }
    void SetPenColor(render::Color c)
    {
        m_painter.setPen(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>((c >> 16) & 0xFF)));
    }
    void SetPixel(int x, int y) { m_painter.drawPoint(x, y); }

private:
    QPainter& m_painter;
};

void Literal(benchmark::State& state, const BenchEntry& e)
{
    QImage image(kView, kView, QImage::Format_RGB32);
    const render::RemapSelection remap;
    {
        const RunTimer timer(state, "Literal/" + e.Name);
        for (auto _ : state) {
            image.fill(QColor(0, 0, 0));
            QPainter painter(&image);
            QPainterSurface surface(painter);
            const auto line = render::PaintSpriteStepByStep(
                e.Entry, g_fixture->File.get(), g_fixture->Palette, remap, surface);
            benchmark::DoNotOptimize(line);
            painter.end();
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void Floor(benchmark::State& state, const BenchEntry& e)
{
    std::vector<uint32_t> pixels(kView * kView);
    render::ViewSurface surface(pixels.data(), kView, kView, kView);
    std::vector<uint8_t> bytes(e.DataBytes);
    {
        const RunTimer timer(state, "Floor/" + e.Name);
        for (auto _ : state) {
            surface.Fill(kBackground);
            benchmark::DoNotOptimize(g_fixture->File->ReadAt(e.Entry.StartAddress, bytes));
            benchmark::DoNotOptimize(pixels.data());
            benchmark::DoNotOptimize(bytes.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// Builds the file and registers the benchmarks before they run; prints the ratio table and
// removes the file when the program ends.
class RenderBenchSet {
public:
    RenderBenchSet()
    {
        g_fixture = &m_fixture;
        Build(m_fixture);
        // The three measurements of each entry run next to each other.
        for (const BenchEntry& e : m_fixture.Entries) {
            benchmark::RegisterBenchmark(("Paint/" + e.Name).c_str(), Paint, e)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Literal/" + e.Name).c_str(), Literal, e)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Floor/" + e.Name).c_str(), Floor, e)
                ->Unit(benchmark::kMicrosecond);
        }
    }

    ~RenderBenchSet()
    {
        std::printf("\n%-22s %12s %12s %12s %14s %12s\n", "entry", "paint us", "literal us",
            "floor us", "literal/paint", "paint/floor");
        for (const BenchEntry& e : m_fixture.Entries) {
            const auto paint = g_timings.find("Paint/" + e.Name);
            const auto literal = g_timings.find("Literal/" + e.Name);
            const auto floor = g_timings.find("Floor/" + e.Name);
            if (paint == g_timings.end() || literal == g_timings.end() || floor == g_timings.end())
                continue;
            const double p = Median(paint->second.Microseconds);
            const double l = Median(literal->second.Microseconds);
            const double f = Median(floor->second.Microseconds);
            std::printf("%-22s %12.2f %12.2f %12.2f %13.1fx %11.2fx\n", e.Name.c_str(), p, l, f,
                l / p, p / f);
        }
        // The file is closed before its folder goes.
        m_fixture.File.reset();
    }

private:
    Fixture m_fixture;
};

const RenderBenchSet g_benchmarks;

} // namespace

BENCHMARK_MAIN();
