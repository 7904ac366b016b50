#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// What may sit where the viewer expects a file, beside the file itself: a named pipe, a
// device reached through a symlink, a folder and a symlink loop. POSIX only.
struct SpecialFile {
    const char* name;
    std::filesystem::path path;
    std::string reason; // what opening it for reading must answer
};

// Makes each of them in `folder` (which must exist) and returns them.
std::vector<SpecialFile> MakeSpecialFiles(const std::filesystem::path& folder);

// Runs `work` on a thread of its own and gives it `limit` to finish. When it has not
// finished by then, every named pipe among `files` is opened for writing and closed again,
// so that a read waiting on one ends, and false is returned once the thread is done.
bool FinishesWithin(std::chrono::milliseconds limit, const std::function<void()>& work,
    const std::vector<SpecialFile>& files);

} // namespace testsupport
