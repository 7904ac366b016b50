#pragma once

#include <TempFolder.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder for one test, removed with everything in it when the object goes.
class TempDir : public TempFolder {
public:
    TempDir()
        : TempFolder("spriteglass-test")
    {
    }

    // Writes a file below the folder (creating its folders) and returns its full path.
    std::filesystem::path Write(
        const std::string& relativePath, const std::vector<uint8_t>& bytes) const;
    std::filesystem::path Write(const std::string& relativePath, const std::string& text) const;
};

// Makes a symbolic link at `link` (creating its folders) that points to `target`.
inline void Link(const std::filesystem::path& link, const std::filesystem::path& target)
{
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(target, link);
}

} // namespace testsupport
