#include "GraphicsFile.h"
#include "Win32Text.h"

#include <algorithm>
#include <cstdint>
#include <windows.h>

namespace gamedata {

namespace {

// Closes the file handle it holds when it goes.
struct OwnedHandle {
    HANDLE file = INVALID_HANDLE_VALUE;
    explicit OwnedHandle(HANDLE handle)
        : file(handle)
    {
    }
    ~OwnedHandle()
    {
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
};

std::string TooLargeText(uint64_t maxBytes)
{
    return "it is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
}

bool IsFolder(const std::filesystem::path& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Opens `path` for reading and checks that it is a file on disk (a folder that happens
// to carry the file's name, a device or a pipe must not be taken for it). Other programs
// may go on reading, writing, renaming and deleting the file while it is open.
HANDLE OpenDiskFile(const std::filesystem::path& path, std::string& error)
{
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Windows refuses to open a folder this way, with "access denied": say what it is.
        const DWORD code = ::GetLastError();
        error = IsFolder(path) ? "it is a folder, not a file" : SystemErrorText(code);
        return INVALID_HANDLE_VALUE;
    }
    BY_HANDLE_FILE_INFORMATION info {};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "it is a folder, not a file"
                                                                   : "it is not a regular file";
        ::CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// Reads up to `size` bytes at `offset`, without touching any shared file position.
// Returns false at the end of the file and on any error.
bool ReadChunk(HANDLE file, uint64_t offset, uint8_t* out, DWORD size, DWORD& got)
{
    OVERLAPPED at {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    got = 0;
    return ::ReadFile(file, out, size, &got, &at) && got > 0;
}

constexpr DWORD kMaxChunk = 1u << 30;

} // namespace

struct GraphicsFile::Handle : OwnedHandle {
    using OwnedHandle::OwnedHandle;
};

GraphicsFile::GraphicsFile(std::unique_ptr<Handle> handle)
    : m_handle(std::move(handle))
{
}

GraphicsFile::~GraphicsFile() = default;

std::unique_ptr<GraphicsFile> GraphicsFile::Open(
    const std::filesystem::path& path, std::string& error)
{
    const HANDLE file = OpenDiskFile(path, error);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::unique_ptr<GraphicsFile>(new GraphicsFile(std::make_unique<Handle>(file)));
}

size_t GraphicsFile::ReadAt(uint64_t offset, std::span<uint8_t> out) const
{
    size_t done = 0;
    while (done < out.size()) {
        const uint64_t at = offset + done;
        if (at < offset || at > static_cast<uint64_t>(INT64_MAX))
            break;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(out.size() - done, kMaxChunk));
        DWORD got = 0;
        if (!ReadChunk(m_handle->file, at, out.data() + done, want, got))
            break;
        done += got;
    }
    return done;
}

bool ReadWholeFile(const std::filesystem::path& path, uint64_t maxBytes,
    std::vector<uint8_t>& bytes, std::string& error)
{
    const HANDLE file = OpenDiskFile(path, error);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const OwnedHandle owner(file);
    LARGE_INTEGER size {};
    if (!::GetFileSizeEx(file, &size)) {
        error = SystemErrorText(::GetLastError());
        return false;
    }
    if (static_cast<uint64_t>(size.QuadPart) > maxBytes) {
        error = TooLargeText(maxBytes);
        return false;
    }
    bytes.clear();
    bytes.reserve(static_cast<size_t>(size.QuadPart));
    uint8_t chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
            error = SystemErrorText(::GetLastError());
            return false;
        }
        if (got == 0)
            break;
        // The file may have grown since its size was taken.
        if (bytes.size() + got > maxBytes) {
            error = TooLargeText(maxBytes);
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return true;
}

} // namespace gamedata
