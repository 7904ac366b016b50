#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it when
// the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Writes a file below the folder (creating its folders) and returns its full path.
    std::filesystem::path Write(
        const std::string& relativePath, const std::vector<uint8_t>& bytes) const;
    std::filesystem::path Write(const std::string& relativePath, const std::string& text) const;

private:
    std::filesystem::path m_path;
};

} // namespace testsupport
