/*
 * Makes paths that cannot be read as ordinary files, and runs work on such paths under a time
 * limit, so that a reader stuck on a named pipe gives a failed result and not a test run that
 * hangs.
 */
#include "SpecialFiles.h"

#ifndef _WIN32
#include <fcntl.h>
#include <future>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

std::vector<SpecialFile> MakeSpecialFiles(const std::filesystem::path& folder)
{
    const auto fifo = folder / "fifo";
    if (::mkfifo(fifo.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a named pipe");
    const auto device = folder / "device";
    std::filesystem::create_symlink("/dev/zero", device);
    const auto subfolder = folder / "subfolder";
    std::filesystem::create_directory(subfolder);
    const auto loop = folder / "loop";
    std::filesystem::create_symlink(folder / "loop-back", loop);
    // The two links name each other, so resolving either one never arrives at a file.
    std::filesystem::create_symlink(loop, folder / "loop-back");
    return {
        { "named pipe", fifo, "it is not a regular file" },
        { "/dev/zero through a symlink", device, "it is not a regular file" },
        { "folder", subfolder, "it is a folder, not a file" },
        { "symlink loop", loop, "Too many levels of symbolic links" },
    };
}

bool FinishesWithin(std::chrono::milliseconds limit, const std::function<void()>& work,
    const std::vector<SpecialFile>& files)
{
    std::packaged_task<void()> task(work);
    // Taken before the task is moved into the thread, since the moved-from task has no result to
    // give.
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    const bool inTime = done.wait_for(limit) == std::future_status::ready;
    // Repeated because a write end opens only while a reader has the pipe open, and the work may
    // come to a pipe late or more than once.
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        for (const auto& file : files) {
            // Opening anything but a pipe this way fails, or does nothing to it.
            const int fd = ::open(file.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    }
    thread.join();
    done.get(); // rethrows what the work threw
    return inTime;
}

} // namespace testsupport
#endif
