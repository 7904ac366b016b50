#include "GraphicsFile.h"

#include <algorithm>
#include <cstdint>

namespace gamedata {

// What both platforms share: positional reads built on one read call, and reading a
// whole file under a size limit.

namespace {

// The reason given for a file over a size limit.
std::string TooLargeText(uint64_t maxBytes)
{
    return "it is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
}

} // namespace

size_t GraphicsFile::ReadAt(uint64_t offset, std::span<uint8_t> out) const
{
    size_t done = 0;
    std::string ignored;
    while (done < out.size()) {
        const uint64_t at = offset + done;
        if (at < offset || at > static_cast<uint64_t>(INT64_MAX))
            break;
        const std::optional<size_t> got = ReadSome(at, out.subspan(done), ignored);
        if (!got || *got == 0)
            break;
        done += *got;
    }
    return done;
}

bool ReadWholeFile(const std::filesystem::path& path, uint64_t maxBytes,
    std::vector<uint8_t>& bytes, std::string& error)
{
    const std::unique_ptr<GraphicsFile> file = GraphicsFile::Open(path, error);
    if (!file)
        return false;
    const std::optional<uint64_t> size = file->Size(error);
    if (!size)
        return false;
    if (*size > maxBytes) {
        error = TooLargeText(maxBytes);
        return false;
    }
    // Read a piece at a time and appended, so that the whole buffer is written once, by the
    // copy, rather than first zeroed and then overwritten: at start-up the index is the
    // largest thing read, and touching its fresh pages twice cost more than the read. One
    // byte more than the size is asked for, so that a file that grew since is seen to have
    // grown; the limit holds whatever the file does meanwhile.
    constexpr size_t kPiece = 64 * 1024;
    std::vector<uint8_t> piece(kPiece);
    bytes.clear();
    bytes.reserve(static_cast<size_t>(*size) + 1);
    for (;;) {
        if (bytes.size() > maxBytes) {
            error = TooLargeText(maxBytes);
            return false;
        }
        const std::optional<size_t> got = file->ReadSome(bytes.size(), piece, error);
        if (!got)
            return false;
        if (*got == 0)
            break;
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(*got));
    }
    return true;
}

} // namespace gamedata
