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

std::optional<uint64_t> GraphicsFile::Size(std::string& error) const
{
    LARGE_INTEGER size {};
    if (!::GetFileSizeEx(m_handle->file, &size)) {
        error = SystemErrorText(::GetLastError());
        return std::nullopt;
    }
    return static_cast<uint64_t>(size.QuadPart);
}

// Reads at `offset`, named in the OVERLAPPED structure. On this handle, opened for
// synchronous reads, Windows also moves the handle's file position to the end of the read;
// no read here starts from that position, so each read still depends only on its offset.
std::optional<size_t> GraphicsFile::ReadSome(
    uint64_t offset, std::span<uint8_t> out, std::string& error) const
{
    OVERLAPPED at {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD want = static_cast<DWORD>(std::min<size_t>(out.size(), kMaxChunk));
    DWORD got = 0;
    if (::ReadFile(m_handle->file, out.data(), want, &got, &at))
        return got;
    // A read that starts at or past the end fails with this code: nothing is left.
    const DWORD code = ::GetLastError();
    if (code == ERROR_HANDLE_EOF)
        return 0;
    error = SystemErrorText(code);
    return std::nullopt;
}

} // namespace gamedata
