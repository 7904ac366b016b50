#pragma once

#include "WholeImage.h"

#include <GraphicsSource.h>
#include <IndexEntry.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace render {

// A picture a window makes from an entry's decode (a cell of the contact sheet, say), kept
// beside the decode and dropped with its entry.
class DerivedPicture {
public:
    virtual ~DerivedPicture() = default;
    virtual size_t MemoryBytes() const = 0;
};

// The whole-image decodes of the open files' entries, shared by every window, each kept with
// the pictures the windows derived from it. An entry is known by the serial number of the
// files it was read from and its entry number, so nothing of other files is ever found.
//
// Everything kept, decodes and derived pictures together, stays within a byte allowance:
// when something new would pass it, the decodes used longest ago go first (an entry with
// pictures keeps them), and only once no other decode is left do the entries used longest ago
// go with their pictures (the entry just used stays, even should it alone pass the
// allowance; see Trim). A decode handed out stays valid for as long as its holder keeps it,
// whether or not the cache still does.
class DecodeCache {
public:
    static constexpr size_t kAllowanceBytes = size_t { 64 } << 20;
    // The pictures kept for one entry (several sizes or colourings of one cell, say); the
    // oldest goes when another comes.
    static constexpr size_t kDerivedPerEntry = 4;

    using Image = std::shared_ptr<const WholeImage>;
    // What a derived picture depends on besides the entry, exactly: first the kind of
    // picture (one number for each window's kind), then its maker's own choices packed into
    // numbers (colours, sizes, a scale's bits).
    using DerivedKey = std::array<uint64_t, 4>;

    explicit DecodeCache(size_t allowanceBytes = kAllowanceBytes);

    // The decode of entry `entry` of files `files`: kept, or decoded now from `record` and
    // `graphics` (null: nothing loaded) and kept. Never null.
    Image Decode(uint64_t files, int64_t entry, const gamedata::TIndexEntry& record,
        const gamedata::GraphicsSource* graphics);
    // The decode if it is kept; null if not. Neither decodes nor counts as a use.
    Image Find(uint64_t files, int64_t entry) const;

    // A picture derived from the entry's decode, if it is kept.
    std::shared_ptr<const DerivedPicture> FindDerived(
        uint64_t files, int64_t entry, const DerivedKey& key);
    // Keeps a picture beside the entry's decode, which must be kept (it is not, and nothing
    // is kept, when the decode went meanwhile).
    void KeepDerived(uint64_t files, int64_t entry, const DerivedKey& key,
        std::shared_ptr<const DerivedPicture> picture);

    // Forgets the derived pictures of one kind (the first number of their key), leaving the
    // decodes; and the bytes they hold.
    void ForgetDerived(uint64_t kind);
    size_t DerivedBytes(uint64_t kind) const;

    // Forgets every entry of files other than `files`.
    void KeepOnlyFiles(uint64_t files);
    void Clear();

    size_t AllowanceBytes() const { return m_allowance; }
    size_t Bytes() const { return m_bytes; }
    size_t EntryCount() const { return m_entries.size(); }
    // Decodes made since the cache was made.
    int64_t DecodeCount() const { return m_decodes; }

private:
    struct Key {
        uint64_t Files = 0;
        int64_t Entry = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept;
    };
    struct Derived {
        DerivedKey Key;
        std::shared_ptr<const DerivedPicture> Picture;
    };
    struct Kept;
    using Order = std::list<Kept>; // most recently used first
    // The entries that hold their decode, most recently used first.
    using DecodedOrder = std::list<Order::iterator>;
    struct Kept {
        Key Of;
        Image Decode;
        std::vector<Derived> Pictures;
        size_t Bytes = 0;
        DecodedOrder::iterator InDecoded; // valid while Decode is
    };

    static size_t BytesOf(const WholeImage& image);
    void Touch(Order::iterator kept);
    void Drop(Order::iterator kept);
    // Gives the entry `image` as its decode, or lets go of its decode.
    void SetDecode(Order::iterator kept, Image image);
    // Drops the entries used longest ago, except `keep`, until the allowance holds.
    void Trim(Order::const_iterator keep);

    size_t m_allowance;
    size_t m_bytes = 0;
    int64_t m_decodes = 0;
    Order m_order;
    DecodedOrder m_decoded;
    std::unordered_map<Key, Order::iterator, KeyHash> m_entries;
};

} // namespace render
