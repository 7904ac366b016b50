#include "GraphicsFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gamedata {

namespace {

// Owns a file descriptor: closes it when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Why a file of this type is not read; empty for a regular file.
const char* NotAFileReason(mode_t mode)
{
    if (S_ISREG(mode))
        return "";
    return S_ISDIR(mode) ? "it is a folder, not a file" : "it is not a regular file";
}

} // namespace

struct GraphicsFile::Handle : FileDescriptor {
    using FileDescriptor::FileDescriptor;
};

GraphicsFile::GraphicsFile(std::unique_ptr<Handle> handle)
    : m_handle(std::move(handle))
{
}

GraphicsFile::~GraphicsFile() = default;

// A named pipe would make open() wait for a writer, and reading a device can go on for
// ever, so the path's type is checked before it is opened, the open does not wait
// (O_NONBLOCK), and the type of what was opened is checked again before any read: the
// path may have been swapped in between. A symlink is followed like any other path, to
// whatever it names, and that is checked.
std::unique_ptr<GraphicsFile> GraphicsFile::Open(
    const std::filesystem::path& path, std::string& error)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (*NotAFileReason(info.st_mode)) {
        error = NotAFileReason(info.st_mode);
        return nullptr;
    }
    auto handle = std::make_unique<Handle>(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (handle->Get() < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (::fstat(handle->Get(), &info) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (*NotAFileReason(info.st_mode)) {
        error = NotAFileReason(info.st_mode);
        return nullptr;
    }
    return std::unique_ptr<GraphicsFile>(new GraphicsFile(std::move(handle)));
}

std::optional<uint64_t> GraphicsFile::Size(std::string& error) const
{
    struct stat info { };
    if (::fstat(m_handle->Get(), &info) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    return static_cast<uint64_t>(info.st_size);
}

std::optional<size_t> GraphicsFile::ReadSome(
    uint64_t offset, std::span<uint8_t> out, std::string& error) const
{
    if (offset > static_cast<uint64_t>(INT64_MAX))
        return 0;
    for (;;) {
        const ssize_t got
            = ::pread(m_handle->Get(), out.data(), out.size(), static_cast<off_t>(offset));
        if (got >= 0)
            return static_cast<size_t>(got);
        if (errno != EINTR) {
            error = std::strerror(errno);
            return std::nullopt;
        }
    }
}

} // namespace gamedata
