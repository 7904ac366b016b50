/*
 * Writes test files below the temporary folder; the text form copies its characters to bytes and
 * hands them to the byte form, so neither translates line ends.
 */
#include "TempDir.h"

#include <fstream>
#include <stdexcept>

namespace testsupport {

std::filesystem::path TempDir::Write(
    const std::string& relativePath, const std::vector<uint8_t>& bytes) const
{
    const auto path = Path() / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream failed as well, so this one check covers opening and
    // writing.
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

std::filesystem::path TempDir::Write(const std::string& relativePath, const std::string& text) const
{
    return Write(relativePath, std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace testsupport
