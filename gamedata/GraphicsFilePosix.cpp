#include "GraphicsFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gamedata {

struct GraphicsFile::Handle {
    int fd = -1;
    ~Handle()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {

// Opens `path` for reading and checks that it is a regular file (a folder that happens
// to carry the file's name must not be taken for it).
int OpenRegularFile(const std::filesystem::path& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

GraphicsFile::GraphicsFile(std::unique_ptr<Handle> handle)
    : m_handle(std::move(handle))
{
}

GraphicsFile::~GraphicsFile() = default;

std::unique_ptr<GraphicsFile> GraphicsFile::Open(
    const std::filesystem::path& path, std::string& error)
{
    const int fd = OpenRegularFile(path, error);
    if (fd < 0)
        return nullptr;
    auto handle = std::make_unique<Handle>();
    handle->fd = fd;
    return std::unique_ptr<GraphicsFile>(new GraphicsFile(std::move(handle)));
}

size_t GraphicsFile::ReadAt(uint64_t offset, std::span<uint8_t> out) const
{
    size_t done = 0;
    while (done < out.size()) {
        const uint64_t at = offset + done;
        if (at < offset || at > static_cast<uint64_t>(INT64_MAX))
            break;
        const ssize_t got
            = ::pread(m_handle->fd, out.data() + done, out.size() - done, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

bool ReadWholeFile(const std::filesystem::path& path, uint64_t maxBytes,
    std::vector<uint8_t>& bytes, std::string& error)
{
    const int fd = OpenRegularFile(path, error);
    if (fd < 0)
        return false;
    struct stat info { };
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        error = "it is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
        return false;
    }
    bytes.clear();
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
            error = "it is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
            ::close(fd);
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return true;
}

} // namespace gamedata
