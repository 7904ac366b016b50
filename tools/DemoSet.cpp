/*
 * Draws pictures, encodes them and collects them in a SpriteFileWriter as index records with their
 * graphics bytes. Small helpers pair each encoded picture with its record as a Sprite, and Add
 * hands both to the writer, so the order of calls is the order of entries. BuildDemoSet adds its
 * pictures one after another, while BuildFullSet encodes pools of them first and then deals from
 * the pools until the entry count is reached. AlteredCopy works on a finished set instead, editing
 * its raw bytes and records without drawing anything.
 */
#include "DemoSet.h"

#include "DemoPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace demoset {

using gamedata::TIndexEntry;

namespace {

// One encoded entry: the record (StartAddress is filled in when it is added) and its bytes.
struct Sprite {
    TIndexEntry Entry;
    std::vector<uint8_t> Data;
};

// The offsets run from the hot spot to the picture's top left corner, so they are negative when
// the hot spot lies inside the picture.
TIndexEntry Record(const Picture& picture, int xoff, int yoff, uint16_t flags)
{
    TIndexEntry entry;
    entry.Width = static_cast<uint16_t>(picture.Width);
    entry.Height = static_cast<uint16_t>(picture.Height);
    entry.Xoff = static_cast<int16_t>(xoff);
    entry.Yoff = static_cast<int16_t>(yoff);
    entry.Flags = flags;
    return entry;
}

Sprite Plain(const Picture& picture, int xoff, int yoff, uint16_t flags = gamedata::kFlagsPlain)
{
    return { Record(picture, xoff, yoff, flags), spritewriter::EncodePlain(picture) };
}

// A picture the format cannot hold stops the whole build with an exception, so no set comes out
// with an entry silently missing and the later ones shifted.
Sprite RunLength(
    const Picture& picture, int xoff, int yoff, uint16_t flags = gamedata::kFlagsRunLength)
{
    std::optional<std::vector<uint8_t>> data = spritewriter::EncodeRunLength(picture);
    if (!data)
        throw std::logic_error("a demo picture cannot be stored run-length encoded");
    return { Record(picture, xoff, yoff, flags), std::move(*data) };
}

// Offsets that put the hot spot at the picture's centre.
Sprite PlainCentred(const Picture& p, uint16_t flags = gamedata::kFlagsPlain)
{
    return Plain(p, -p.Width / 2, -p.Height / 2, flags);
}
Sprite RunLengthCentred(const Picture& p, uint16_t flags = gamedata::kFlagsRunLength)
{
    return RunLength(p, -p.Width / 2, -p.Height / 2, flags);
}

// A palette record reuses the picture fields: Width holds the number of colours and Xoff the first
// index. Palette(236, 10) therefore covers indices 10 to 245, and Palette(256, 0) all of them.
Sprite Palette(int count, int first)
{
    TIndexEntry entry;
    entry.Width = static_cast<uint16_t>(count);
    entry.Xoff = static_cast<int16_t>(first);
    entry.Flags = gamedata::kFlagsPalette;
    return { entry, spritewriter::EncodePaletteData(count, static_cast<uint8_t>(first)) };
}

void Add(spritewriter::SpriteFileWriter& set, const Sprite& sprite)
{
    set.Add(sprite.Entry, sprite.Data);
}

void AddNothing(spritewriter::SpriteFileWriter& set)
{
    set.AddRecord(TIndexEntry {});
}

} // namespace

spritewriter::SpriteFileWriter BuildDemoSet()
{
    // The first entries come out as 0 for the planet, 1 to 32 for the cube, 33 empty, 34 to 65 for
    // the wheel, 66 to 81 for the beach ball and 82 empty. Inserting a picture shifts every later
    // number.
    spritewriter::SpriteFileWriter set;
    Add(set, RunLengthCentred(RingedPlanet(232, 150, 54)));

    constexpr int kFrames = 32;
    const Solid cube = Cube();
    for (int f = 0; f < kFrames; ++f)
        Add(set, RunLengthCentred(SolidFrame(cube, kCubeReach, 128, f, kFrames)));
    AddNothing(set);

    // The 32 frames cover half a turn, from 0 to 31/32 of pi.
    for (int f = 0; f < kFrames; ++f) // the hot spot is at the foot of the wheel
        Add(set, RunLength(FerrisWheel(2 * kPi * f / kFrames / 2), -80, -176));
    for (int f = 0; f < 16; ++f)
        Add(set, RunLength(BouncingBall(f, 16), -42, -174));
    AddNothing(set);

    const Solid octahedron = Octahedron();
    for (int f = 0; f < kFrames; ++f)
        Add(set,
            RunLengthCentred(SolidFrame(octahedron, kOctahedronReach, 120, f, kFrames),
                gamedata::kFlagsRunLengthAlt));

    for (uint8_t ramp : kAllRamps)
        Add(set, PlainCentred(Ball(10, ramp)));
    for (uint8_t ramp : kAllRamps)
        Add(set, RunLengthCentred(Ball(22, ramp)));
    for (uint8_t ramp : kAllRamps)
        Add(set, RunLengthCentred(Ball(46, ramp), gamedata::kFlagsRunLengthAlt));

    for (uint8_t ramp : kAllRamps)
        Add(set, PlainCentred(RampStrip(ramp)));
    Add(set, PlainCentred(PaletteChart()));

    // Floor tiles hang below their hot spot at the top corner, as floors are placed.
    for (size_t i = 0; i < 10; ++i) {
        // The index steps by two through the ramps and wraps at the end of the list. Even tiles
        // are stored run-length encoded and odd ones plain, so the same shape appears in both
        // encodings.
        const Picture tile = DiamondTile(128, kAllRamps[i * 2 % kAllRamps.size()]);
        Add(set, i % 2 ? Plain(tile, -64, 4) : RunLength(tile, -64, 4));
    }
    for (size_t i = 0; i < 8; ++i)
        Add(set,
            PlainCentred(SquareChecker(64, kAllRamps[i], kAllRamps[(i + 5) % kAllRamps.size()])));

    // Icons twice: centred on the hot spot, then to its lower right like a badge.
    for (int i = 0; i < kIconShapeCount; ++i)
        Add(set, RunLengthCentred(Icon(static_cast<IconShape>(i), 48, kAllRamps[2 + i % 17])));
    for (int i = 0; i < kIconShapeCount; ++i)
        Add(set, Plain(Icon(static_cast<IconShape>(i), 32, i % 2 ? Color1 : Color2), 6, 4));

    Add(set, PlainCentred(Sunset()));
    Add(set, RunLengthCentred(Airship()));
    Add(set, Plain(Lighthouse(), -50, -296, gamedata::kFlagsPlainAlt));
    Add(set, RunLengthCentred(Ball(120, Color1)));

    Add(set, Palette(236, 10));
    Add(set, Palette(12, 202));
    Add(set, Palette(12, 243));
    Add(set, Palette(256, 0));

    // Entries that draw nothing: an empty record, and two with data under other flags.
    AddNothing(set);
    // Both entries carry the same valid run-length data and differ only in Flags.
    Sprite other = RunLengthCentred(Icon(IconShape::Star, 24, Gold));
    other.Entry.Flags = 2;
    Add(set, other);
    other.Entry.Flags = 16;
    Add(set, other);
    return set;
}

spritewriter::SpriteFileWriter BuildFullSet()
{
    // The pictures to reuse, by kind.
    std::vector<Sprite> small, medium, plain, large, palettes;
    const Solid cube = Cube(), octahedron = Octahedron();
    for (int i = 0; i < kIconShapeCount; ++i) {
        const auto shape = static_cast<IconShape>(i);
        small.push_back(RunLengthCentred(Icon(shape, 24, kAllRamps[i % kAllRamps.size()])));
        small.push_back(RunLengthCentred(Icon(shape, 16, kAllRamps[(i + 7) % kAllRamps.size()])));
        small.push_back(RunLength(Icon(shape, 20, Color1), 2, 2));
        plain.push_back(PlainCentred(Icon(shape, 24, kAllRamps[(i + 3) % kAllRamps.size()])));
    }
    for (double radius : { 4.0, 6.0, 8.0, 10.0, 12.0, 14.0 })
        for (size_t r = 0; r < 6; ++r)
            small.push_back(RunLengthCentred(Ball(radius, kAllRamps[r * 3])));
    for (int f = 0; f < 16; ++f) {
        small.push_back(RunLengthCentred(SolidFrame(cube, kCubeReach, 36, f, 16)));
        small.push_back(RunLengthCentred(
            SolidFrame(octahedron, kOctahedronReach, 32, f, 16), gamedata::kFlagsRunLengthAlt));
    }
    for (size_t i = 0; i < 6; ++i)
        small.push_back(RunLength(DiamondTile(32, kAllRamps[i * 3]), -16, 0));

    for (double radius : { 24.0, 32.0, 44.0 })
        for (size_t r = 0; r < 4; ++r)
            medium.push_back(RunLengthCentred(Ball(radius, kAllRamps[r * 4])));
    for (int f = 0; f < 16; ++f) {
        medium.push_back(RunLengthCentred(SolidFrame(cube, kCubeReach, 96, f, 16)));
        medium.push_back(RunLength(FerrisWheel(kPi * f / 16), -80, -176));
        medium.push_back(RunLength(BouncingBall(f, 16), -42, -174));
    }
    for (size_t i = 0; i < 6; ++i) {
        medium.push_back(RunLength(DiamondTile(64, kAllRamps[i * 3 + 1]), -32, 0));
        plain.push_back(Plain(DiamondTile(64, kAllRamps[i * 3 + 2]), -32, 0));
    }
    for (uint8_t ramp : kAllRamps) {
        plain.push_back(PlainCentred(RampStrip(ramp)));
        plain.push_back(PlainCentred(Ball(10, ramp), gamedata::kFlagsPlainAlt));
    }

    large.push_back(RunLengthCentred(RingedPlanet(232, 150, 54)));
    large.push_back(RunLengthCentred(Airship()));
    large.push_back(PlainCentred(Sunset()));
    large.push_back(Plain(Lighthouse(), -50, -296, gamedata::kFlagsPlainAlt));
    large.push_back(PlainCentred(PaletteChart()));
    large.push_back(RunLengthCentred(Ball(120, Color2)));

    palettes.push_back(Palette(236, 10));
    palettes.push_back(Palette(12, 202));
    palettes.push_back(Palette(12, 243));

    auto meanSize = [](const std::vector<Sprite>& kind) {
        double total = 0;
        for (const Sprite& s : kind)
            total += static_cast<double>(s.Data.size());
        return total / static_cast<double>(kind.size());
    };

    // How many entries of each kind. Empty records, palettes, plain and large entries come in
    // fixed numbers; the run-length rest is split between small and medium so the graphics
    // come to about the size aimed at.
    enum Kind { Empty, Palettes, Plain, Large, Small, Medium, KindCount };
    // The enumerators index `count`, `pools`, `added` and `next`, so their order must match the
    // list in `pools`. From their declaration on, the enumerator Plain hides the function Plain,
    // so sprites have to be made above it.
    std::array<int64_t, KindCount> count {};
    count[Empty] = 400;
    count[Palettes] = 9;
    count[Plain] = 5200;
    count[Large] = 70;
    // This is 69917 - 400 - 9 - 5200 - 70 = 64238 entries.
    const int64_t runLength = static_cast<int64_t>(kFullSetEntryCount) - count[Empty]
        - count[Palettes] - count[Plain] - count[Large];
    const double fixedBytes = count[Palettes] * meanSize(palettes) + count[Plain] * meanSize(plain)
        + count[Large] * meanSize(large);
    const double smallMean = meanSize(small), mediumMean = meanSize(medium);
    // Solves fixed + n * ((1 - s) * small + s * medium) = target for the share s. With n = 100,
    // means of 100 and 500 bytes and 20000 bytes left after the fixed kinds, s = (20000 - 10000) /
    // (100 * 400) = 0.25: 25 medium and 75 small sprites, 12500 + 7500 bytes. The two means must
    // differ.
    const double mediumShare
        = (static_cast<double>(kFullSetGraphicsBytes) - fixedBytes - runLength * smallMean)
        / (runLength * (mediumMean - smallMean));
    // The clamp matters when the target lies outside what the pools can reach: the entries then
    // all become small or all medium, and the entry count still holds.
    count[Medium] = std::clamp<int64_t>(std::llround(mediumShare * runLength), 0, runLength);
    count[Small] = runLength - count[Medium];

    // Empty has no pool. Its null pointer is not followed, because the dealing loop handles that
    // kind separately.
    const std::array<const std::vector<Sprite>*, KindCount> pools
        = { nullptr, &palettes, &plain, &large, &small, &medium };
    std::array<int64_t, KindCount> added {};
    // A running position per kind, kept across runs, so the frames of an animation carry on where
    // the last run of that kind stopped.
    std::array<size_t, KindCount> next {};

    // Entries come in runs of up to eight of one kind, each kind in turn as it falls behind
    // its share, much as a game's sprites come in groups of frames.
    spritewriter::SpriteFileWriter set;
    for (size_t entries = 0; entries < kFullSetEntryCount;) {
        int kind = 0;
        double behind = -1;
        for (int k = 0; k < KindCount; ++k) {
            // What kind k should have reached once another eight entries are in. At the start that
            // is 5200 * 8 / 69917, about 0.6, for Plain. The dues add up to entries + 8 but the
            // added counts only to entries, so some unfinished kind is always behind and the loop
            // moves on. On a tie the earlier kind wins.
            const double due = static_cast<double>(count[k]) * (entries + 8) / kFullSetEntryCount;
            if (added[k] < count[k] && due - static_cast<double>(added[k]) > behind) {
                behind = due - static_cast<double>(added[k]);
                kind = k;
            }
        }
        // The last run of a kind may be shorter: the nine palettes come as a run of eight and a
        // run of one.
        const int64_t run = std::min<int64_t>(8, count[kind] - added[kind]);
        for (int64_t i = 0; i < run; ++i) {
            if (kind == Empty) {
                AddNothing(set);
            } else {
                const std::vector<Sprite>& pool = *pools[kind];
                Add(set, pool[next[kind]++ % pool.size()]);
            }
        }
        added[kind] += run;
        entries += static_cast<size_t>(run);
    }
    return set;
}

spritewriter::SpriteFileWriter AlteredCopy(const spritewriter::SpriteFileWriter& set)
{
    constexpr size_t kFiller = 4096;
    spritewriter::SpriteFileWriter copy;
    // The filler has to go in before the graphics, since it is what moves them 4096 bytes on.
    copy.AddData(std::vector<uint8_t>(kFiller, 0xEE));
    // A working copy: the pixel changes are made here and `set` stays as it was. It is added to
    // the new set only after the loop, when all the changes are in.
    std::vector<uint8_t> graphics = set.Graphics();
    // Signed, so that a set of fewer than 20 entries gives a negative count and simply no records.
    const auto count = static_cast<int64_t>(set.EntryCount()) - kAlteredShorterBy;
    std::vector<gamedata::TIndexEntry> records;
    // Counts images, not entries, starting from 1. The 23rd is the first with a changed pixel and
    // the 37th the first that is moved. Image 851, a multiple of both, gets only the pixel change.
    int64_t images = 0;
    for (int64_t i = 0; i < count; ++i) {
        gamedata::TIndexEntry record;
        gamedata::ReadIndexRecord(std::span(set.Index())
                                      .subspan(static_cast<size_t>(i) * gamedata::kIndexRecordSize,
                                          gamedata::kIndexRecordSize),
            record);
        const gamedata::EntryKind kind = gamedata::KindOfEntry(record.Flags);
        const bool image
            = (kind == gamedata::EntryKind::Plain || kind == gamedata::EntryKind::RunLength)
            && record.StartAddress < graphics.size();
        if (image) {
            ++images;
            if (images % kAlteredPixelsEvery == 0) {
                // The first byte painted: a plain image's first, or the first run's first
                // pixel (after its row table entry, header and column).
                size_t at = record.StartAddress;
                if (kind == gamedata::EntryKind::RunLength && at + 1 < graphics.size()) {
                    // The row table starts with the first row's offset from the sprite's own
                    // start, low byte first: 0x2C 0x01 gives 44 + 256 = 300. At that place stand
                    // the run's header, whose low seven bits are its length, then its column, then
                    // the pixels, hence the + 2. SIZE_MAX fails the bounds check below, so such an
                    // image is counted but left unchanged.
                    at += static_cast<size_t>(graphics[at] | (graphics[at + 1] << 8));
                    // A row that starts with an empty run has no pixel to change there.
                    at = at < graphics.size() && (graphics[at] & 0x7F) != 0 ? at + 2 : SIZE_MAX;
                }
                // The byte becomes 77, or 78 if it was 77 already, so it is sure to differ. Only a
                // pixel value changes, not a length or an offset, so the data still decodes to the
                // same shape.
                if (at < graphics.size())
                    graphics[at] = static_cast<uint8_t>(graphics[at] == 77 ? 78 : 77);
            } else if (images % kAlteredOffsetsEvery == 0) {
                record.Xoff = static_cast<int16_t>(record.Xoff + 1);
            }
            // Done after the pixel change, which needs the address within the old graphics.
            record.StartAddress += static_cast<uint32_t>(kFiller);
        }
        records.push_back(record);
    }
    copy.AddData(graphics);
    for (const gamedata::TIndexEntry& record : records)
        copy.AddRecord(record);
    return copy;
}

} // namespace demoset
