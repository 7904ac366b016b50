#pragma once

#include "GraphicsSource.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gamedata {

// The sprite graphics file (csg1.dat), open for reading while other programs may read,
// write or even truncate it. Every read names its own offset and none depends on a file
// position; the file is read with plain system calls rather than mapped, because a
// mapping faults when another program shortens the file.
class GraphicsFile final : public GraphicsSource {
public:
    ~GraphicsFile() override;
    GraphicsFile(const GraphicsFile&) = delete;
    GraphicsFile& operator=(const GraphicsFile&) = delete;

    // Opens an existing regular file read-only with sharing allowed, without waiting:
    // whatever is not a file on disk (a folder, a named pipe, a device, however the path
    // leads there) is refused before anything is read from it. On failure returns null
    // and puts the reason into `error`.
    static std::unique_ptr<GraphicsFile> Open(
        const std::filesystem::path& path, std::string& error);

    // A read error counts as the end of the file: fewer bytes, possibly none, arrive.
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override;

    // The file's size now; nothing on failure, with the system's reason in `error`.
    std::optional<uint64_t> Size(std::string& error) const;

    // One read of up to out.size() bytes at `offset` (fewer at the end of the file, none
    // past it); nothing on a read error, with the system's reason in `error`.
    std::optional<size_t> ReadSome(
        uint64_t offset, std::span<uint8_t> out, std::string& error) const;

private:
    struct Handle;
    explicit GraphicsFile(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};

// Reads a whole file into memory, opened as GraphicsFile::Open opens it, refusing files
// larger than `maxBytes`. On failure returns false and puts the reason into `error`.
bool ReadWholeFile(const std::filesystem::path& path, uint64_t maxBytes,
    std::vector<uint8_t>& bytes, std::string& error);

} // namespace gamedata
