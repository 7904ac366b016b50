#pragma once

#include "GraphicsSource.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace gamedata {

// The sprite graphics file (csg1.dat), open for reading while other programs may read,
// write or even truncate it. Every read names its own offset, so there is no shared file
// position; the file is read with plain system calls rather than mapped, because a
// mapping faults when another program shortens the file.
class GraphicsFile final : public GraphicsSource {
public:
    ~GraphicsFile() override;
    GraphicsFile(const GraphicsFile&) = delete;
    GraphicsFile& operator=(const GraphicsFile&) = delete;

    // Opens an existing regular file read-only with sharing allowed. On failure returns
    // null and puts the system's reason into `error`.
    static std::unique_ptr<GraphicsFile> Open(
        const std::filesystem::path& path, std::string& error);

    // A read error counts as the end of the file: fewer bytes, possibly none, arrive.
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override;

private:
    struct Handle;
    explicit GraphicsFile(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};

// Reads a whole file into memory, refusing files larger than `maxBytes`. On failure
// returns false and puts the reason into `error`.
bool ReadWholeFile(const std::filesystem::path& path, uint64_t maxBytes,
    std::vector<uint8_t>& bytes, std::string& error);

} // namespace gamedata
