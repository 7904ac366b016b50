#pragma once

#include <filesystem>
#include <string_view>

// A fresh folder under the system's temporary folder, named after `prefix` and a random
// number, removed with everything in it when the object goes; what cannot be removed (on
// Windows, a file still open elsewhere, and the folders holding it) is named on stderr and
// left. The tests' fixtures and the benchmarks' installations are written into one.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
