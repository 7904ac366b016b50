#include "DecodeCache.h"

#include <algorithm>
#include <utility>

namespace render {

size_t DecodeCache::KeyHash::operator()(const Key& key) const noexcept
{
    // The serial changes rarely and the entry numbers of one set are dense: mixing the two
    // keeps neighbouring entries apart.
    const uint64_t mixed = key.Files * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(key.Entry);
    return std::hash<uint64_t> {}(mixed);
}

DecodeCache::DecodeCache(size_t allowanceBytes)
    : m_allowance(allowanceBytes)
{
}

size_t DecodeCache::BytesOf(const WholeImage& image)
{
    return sizeof(WholeImage) + image.MemoryBytes()
        + (image.PaletteLine() ? image.PaletteLine()->capacity() : 0);
}

DecodeCache::Image DecodeCache::Decode(uint64_t files, int64_t entry,
    const gamedata::TIndexEntry& record, const gamedata::GraphicsSource* graphics)
{
    const Key key { files, entry };
    if (const auto found = m_entries.find(key); found != m_entries.end()) {
        Touch(found->second);
        Kept& kept = *found->second;
        if (!kept.Decode) {
            // Its pictures stayed when its decode went (see Trim): decoded again beside them.
            ++m_decodes;
            Image image = std::make_shared<const WholeImage>(DecodeWholeImage(record, graphics));
            SetDecode(found->second, image);
            Trim(found->second);
            return image;
        }
        return kept.Decode;
    }
    ++m_decodes;
    Image image = std::make_shared<const WholeImage>(DecodeWholeImage(record, graphics));
    m_order.push_front({ key, nullptr, {}, 0, {} });
    m_entries.emplace(key, m_order.begin());
    SetDecode(m_order.begin(), image);
    Trim(m_order.begin());
    return image;
}

DecodeCache::Image DecodeCache::Find(uint64_t files, int64_t entry) const
{
    const auto found = m_entries.find({ files, entry });
    return found != m_entries.end() ? found->second->Decode : nullptr;
}

std::shared_ptr<const DerivedPicture> DecodeCache::FindDerived(
    uint64_t files, int64_t entry, const DerivedKey& key)
{
    const auto found = m_entries.find({ files, entry });
    if (found == m_entries.end())
        return nullptr;
    for (const Derived& derived : found->second->Pictures) {
        if (derived.Key == key) {
            Touch(found->second);
            return derived.Picture;
        }
    }
    return nullptr;
}

void DecodeCache::KeepDerived(uint64_t files, int64_t entry, const DerivedKey& key,
    std::shared_ptr<const DerivedPicture> picture)
{
    const auto found = m_entries.find({ files, entry });
    if (found == m_entries.end() || picture == nullptr)
        return;
    Kept& kept = *found->second;
    std::vector<Derived>& pictures = kept.Pictures;
    const auto same = std::find_if(
        pictures.begin(), pictures.end(), [&](const Derived& d) { return d.Key == key; });
    const auto release = [&](std::vector<Derived>::iterator it) {
        const size_t bytes = it->Picture->MemoryBytes();
        kept.Bytes -= bytes;
        m_bytes -= bytes;
        return pictures.erase(it);
    };
    if (same != pictures.end())
        release(same);
    else if (pictures.size() >= kDerivedPerEntry)
        release(pictures.begin());
    const size_t bytes = picture->MemoryBytes();
    pictures.push_back({ key, std::move(picture) });
    kept.Bytes += bytes;
    m_bytes += bytes;
    Touch(found->second);
    Trim(m_order.begin());
}

void DecodeCache::ForgetDerived(uint64_t kind)
{
    for (auto kept = m_order.begin(); kept != m_order.end();) {
        std::erase_if(kept->Pictures, [&](const Derived& derived) {
            if (derived.Key[0] != kind)
                return false;
            const size_t bytes = derived.Picture->MemoryBytes();
            kept->Bytes -= bytes;
            m_bytes -= bytes;
            return true;
        });
        // An entry whose decode went before its pictures holds nothing now.
        const auto next = std::next(kept);
        if (!kept->Decode && kept->Pictures.empty())
            Drop(kept);
        kept = next;
    }
}

size_t DecodeCache::DerivedBytes(uint64_t kind) const
{
    size_t bytes = 0;
    for (const Kept& kept : m_order) {
        for (const Derived& derived : kept.Pictures) {
            if (derived.Key[0] == kind)
                bytes += derived.Picture->MemoryBytes();
        }
    }
    return bytes;
}

void DecodeCache::KeepOnlyFiles(uint64_t files)
{
    for (auto it = m_order.begin(); it != m_order.end();) {
        const auto next = std::next(it);
        if (it->Of.Files != files)
            Drop(it);
        it = next;
    }
}

void DecodeCache::Clear()
{
    m_entries.clear();
    m_decoded.clear();
    m_order.clear();
    m_bytes = 0;
}

void DecodeCache::Touch(Order::iterator kept)
{
    m_order.splice(m_order.begin(), m_order, kept);
    if (kept->Decode)
        m_decoded.splice(m_decoded.begin(), m_decoded, kept->InDecoded);
}

void DecodeCache::Drop(Order::iterator kept)
{
    if (kept->Decode)
        m_decoded.erase(kept->InDecoded);
    m_bytes -= kept->Bytes;
    m_entries.erase(kept->Of);
    m_order.erase(kept);
}

void DecodeCache::SetDecode(Order::iterator kept, Image image)
{
    if (kept->Decode) {
        const size_t bytes = BytesOf(*kept->Decode);
        kept->Bytes -= bytes;
        m_bytes -= bytes;
        m_decoded.erase(kept->InDecoded);
    }
    kept->Decode = std::move(image);
    if (kept->Decode) {
        const size_t bytes = BytesOf(*kept->Decode);
        kept->Bytes += bytes;
        m_bytes += bytes;
        m_decoded.push_front(kept);
        kept->InDecoded = m_decoded.begin();
    }
}

void DecodeCache::Trim(Order::const_iterator keep)
{
    // The decodes used longest ago go first: one whose entry has pictures lets go of it, which
    // its pictures no longer need; one without pictures goes with its entry. A picture is far
    // smaller than a decode and is what a window paints, so a screenful of cells made from huge
    // decodes (8 MiB each) keeps every one of its cells, rather than making the oldest again at
    // every paint and never being complete. Each step frees a decode, so a trim costs what it
    // frees.
    while (m_bytes > m_allowance && !m_decoded.empty() && m_decoded.back() != keep) {
        const Order::iterator oldest = m_decoded.back();
        if (oldest->Pictures.empty())
            Drop(oldest);
        else
            SetDecode(oldest, nullptr);
    }
    // The pictures alone still pass the allowance: the entries used longest ago go, pictures
    // and all.
    while (m_bytes > m_allowance && !m_order.empty()) {
        auto oldest = std::prev(m_order.end());
        if (oldest == keep)
            break;
        Drop(oldest);
    }
}

} // namespace render
