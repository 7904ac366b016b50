// Paths shown as a user would write them: ".." taken back and a Wine prefix's drive links
// replaced by where they lead.
#include <ShownPath.h>
#include <TempDir.h>
#include <gtest/gtest.h>

using testsupport::Link;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
TEST(ShownPath, DriveLinksAndDotDots)
{
    TempDir dir;
    const fs::path prefix = dir.Path() / "prefix";
    fs::create_directories(prefix / "drive_c/Games/Park");
    fs::create_directories(dir.Path() / "disk/Games");
    Link(prefix / "dosdevices/c:", "../drive_c"); // as Wine makes it
    Link(prefix / "dosdevices/d:", dir.Path() / "disk"); // an absolute one
    Link(prefix / "dosdevices/z:", "/");
    Link(dir.Path() / "elsewhere/link", prefix / "drive_c/Games"); // not a drive
    const struct {
        fs::path path;
        fs::path shown;
    } cases[] = {
        { prefix / "dosdevices/../drive_c/Games/Park", prefix / "drive_c/Games/Park" },
        { prefix / "dosdevices/c:/Games/Park", prefix / "drive_c/Games/Park" },
        { prefix / "dosdevices/c:/Games/../Games/./Park/", prefix / "drive_c/Games/Park" },
        { prefix / "dosdevices/d:/Games", dir.Path() / "disk/Games" },
        { prefix / "dosdevices/z:" / dir.Path().relative_path() / "disk", dir.Path() / "disk" },
        // Another link is kept as written, but ".." from it goes up from where it leads.
        { dir.Path() / "elsewhere/link/Park", dir.Path() / "elsewhere/link/Park" },
        { dir.Path() / "elsewhere/link/..", prefix / "drive_c" },
        // What does not exist is tidied by its text.
        { dir.Path() / "none/../none/x/.", dir.Path() / "none/x" },
        { "/..", "/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(gamedata::ShownPath(c.path), c.shown);
    }
}

TEST(ShownPath, ALoopOfDriveLinksEnds)
{
    TempDir dir;
    Link(dir.Path() / "prefix/dosdevices/e:", "f:");
    Link(dir.Path() / "prefix/dosdevices/f:", "e:");
    const fs::path shown = gamedata::ShownPath(dir.Path() / "prefix/dosdevices/e:/x");
    EXPECT_EQ(shown.filename(), "x");
}
#endif

} // namespace
