#pragma once

// Shared by the tests of comparing two installations: a second installation made from a
// first one's files, laid out differently and with changes, written as a game folder.

#include <IndexEntry.h>
#include <QString>
#include <SpriteWriter.h>
#include <TempDir.h>
#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace comparefixture {

// One change to an entry of the copy: its record, and the copy's graphics bytes (the
// record's StartAddress already points into them).
using Change
    = std::function<void(int entry, gamedata::TIndexEntry& record, std::vector<uint8_t>& graphics)>;

// `set`'s entries with their data 64 bytes further on, after filler, each record passed to
// `change`, and only the first `count` entries (all when negative).
inline spritewriter::SpriteFileWriter OtherRelease(
    const spritewriter::SpriteFileWriter& set, const Change& change, int count = -1)
{
    constexpr uint32_t kFiller = 64;
    std::vector<uint8_t> graphics(kFiller + set.Graphics().size(), 0xEE);
    std::copy(set.Graphics().begin(), set.Graphics().end(), graphics.begin() + kFiller);
    const int entries = count < 0 ? static_cast<int>(set.EntryCount()) : count;
    std::vector<gamedata::TIndexEntry> records;
    for (int i = 0; i < entries; ++i) {
        gamedata::TIndexEntry record;
        gamedata::ReadIndexRecord(
            std::span(set.Index()).subspan(static_cast<size_t>(i) * 16, 16), record);
        record.StartAddress += kFiller;
        if (change)
            change(i, record, graphics);
        records.push_back(record);
    }
    spritewriter::SpriteFileWriter copy;
    copy.AddData(graphics);
    for (const gamedata::TIndexEntry& record : records)
        copy.AddRecord(record);
    return copy;
}

// Writes `writer`'s files into `folder` below `dir` (Data/csg1i.dat, Data/csg1.dat) and
// returns the folder.
inline QString WriteGameFolder(const testsupport::TempDir& dir, const std::string& folder,
    const spritewriter::SpriteFileWriter& writer)
{
    dir.Write(folder + "/Data/csg1i.dat", writer.Index());
    dir.Write(folder + "/Data/csg1.dat", writer.Graphics());
    return QString::fromStdU16String((dir.Path() / folder).u16string());
}

} // namespace comparefixture
