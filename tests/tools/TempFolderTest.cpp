#include <TempDir.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Folders within folders go with everything in them; a link to a folder elsewhere goes as a
// link, and what it points to stays; nothing is said when all of it went.
TEST(TempFolder, RemovesItsTreeButNothingALinkPointsTo)
{
    testsupport::TempDir outside;
    const std::filesystem::path kept = outside.Write("kept/file.txt", std::string("stays"));
    std::filesystem::path folder;
    testing::internal::CaptureStderr();
    {
        testsupport::TempDir dir;
        folder = dir.Path();
        dir.Write("a/b/c/deep.dat", std::string("x"));
        dir.Write("a/beside.dat", std::string("y"));
        std::filesystem::create_directories(folder / "empty/folder");
#ifndef _WIN32
        testsupport::Link(folder / "a/b/link", kept.parent_path());
        testsupport::Link(folder / "dangling", folder / "absent");
#endif
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder)));
    EXPECT_TRUE(std::filesystem::exists(kept));
}

} // namespace
