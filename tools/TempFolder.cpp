#include "TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::string Named(const std::filesystem::path& path)
{
    const std::u8string name = path.u8string();
    return { name.begin(), name.end() };
}

// `root` and every entry below it, each folder before what it holds; a link is listed, never
// followed. What cannot be read is noted in `failures`.
std::vector<std::filesystem::path> TreeOf(
    const std::filesystem::path& root, std::vector<std::string>& failures)
{
    std::vector<std::filesystem::path> listed { root };
    for (size_t next = 0; next < listed.size(); ++next) {
        const std::filesystem::path folder = listed[next]; // a copy: `listed` grows below
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::symlink_status(folder, error);
        if (error) {
            if (error != std::errc::no_such_file_or_directory)
                failures.push_back(Named(folder) + ": " + error.message());
            continue;
        }
        if (status.type() != std::filesystem::file_type::directory)
            continue;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            listed.push_back(it->path());
        if (error)
            failures.push_back(Named(folder) + ": " + error.message());
    }
    return listed;
}

// Removes `root` and everything below it, each entry once, what a folder holds before the
// folder, and notes whatever it could not remove. Once, because a folder may not empty: on
// Windows a file that another handle holds open with FILE_SHARE_DELETE (as the program's own
// file reads do) is only marked for deletion and stays listed until that handle closes, and
// GCC 12's std::filesystem::remove_all for mingw-w64 then tries its folder again for ever.
void RemoveTree(const std::filesystem::path& root, std::vector<std::string>& failures)
{
    std::vector<std::filesystem::path> listed = TreeOf(root, failures);
    std::reverse(listed.begin(), listed.end()); // what a folder holds comes before it now
    for (const std::filesystem::path& path : listed) {
        std::error_code error;
        if (!std::filesystem::remove(path, error) && error)
            failures.push_back(Named(path) + ": " + error.message());
    }
}

} // namespace

TempFolder::TempFolder(std::string_view prefix)
{
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate
            = base / (std::string(prefix) + "-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            m_path = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder()
{
    std::vector<std::string> failures;
    RemoveTree(m_path, failures);
    // A destructor cannot fail the test or the benchmark that owned the folder: what is left
    // behind is said, so that it is not left unnoticed.
    for (const std::string& failure : failures)
        std::fprintf(
            stderr, "Temporary folder left behind: could not remove %s\n", failure.c_str());
}
