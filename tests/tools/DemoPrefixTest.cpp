/*
 * Writes the demo set as a Wine prefix and lets the viewer's own Wine host and locator find it
 * again, so the writer and the reader are tested against each other. A second test gives the
 * writer a folder it did not make and expects a refusal that changes nothing.
 */
#include <DemoPrefix.h>
#include <DemoSet.h>
#include <GameFiles.h>
#include <TempDir.h>
#include <algorithm>
#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

// The prefix is read back through the Wine registry code, which is built only where Wine is
// the host.
#ifndef _WIN32
#include <WineGameHost.h>

using spritewriter::SpriteFileWriter;

namespace {

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), {} };
}

TEST(DemoInstall, TheViewerFindsTheGameInTheWrittenPrefixAgainAfterARewrite)
{
    testsupport::TempDir dir;
    const std::filesystem::path prefix = dir.Path() / "prefix";
    const SpriteFileWriter set = demoset::BuildDemoSet();
    std::string error;
    ASSERT_TRUE(demoset::WriteWinePrefix(prefix, set, error)) << error;
    // The second write must accept the folder the first one made, and the comparisons below then
    // show that it left no doubled keys or values.
    ASSERT_TRUE(demoset::WriteWinePrefix(prefix, set, error)) << "writing again: " << error;

    // The whole text is compared, time stamps included, so a writer that took the time from the
    // clock would fail here.
    EXPECT_EQ(ReadText(prefix / "system.reg"),
        "WINE REGISTRY Version 2\n"
        ";; All keys relative to \\\\Machine\n"
        "\n"
        "#arch=win32\n"
        "\n"
        "[Software\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setup] 1700000000\n"
        "#time=1da1747c66d0000\n"
        "\"Path\"=\"C:\\\\Games\\\\RollerCoaster Tycoon\"\n"
        "\"SetupPath\"=\"C:\\\\Games\\\\RollerCoaster Tycoon\\\\\"\n");
    // Reads the link itself without following it: the target is relative to dosdevices, so the
    // prefix still works after it is moved.
    EXPECT_EQ(std::filesystem::read_symlink(prefix / "dosdevices" / "c:"), "../drive_c");

    gamedata::WineEnvironment env;
    env.WinePrefix = prefix.string();
    gamedata::WineGameHost host(env);
    const gamedata::GameFiles files = gamedata::LocateGameFiles(host);
    ASSERT_EQ(files.Problem, gamedata::LocateProblem::None) << files.ProblemDetail;
    ASSERT_TRUE(files.FilesLoaded);
    EXPECT_EQ(files.IndexPath, "C:\\Games\\RollerCoaster Tycoon\\Data\\csg1i.dat");
    EXPECT_TRUE(std::ranges::equal(files.IndexStream.Bytes(), set.Index()));
    // The read starts four bytes before the end and asks for eight, so it must return 4 and fill
    // only the first half of the buffer.
    const size_t tail = set.Graphics().size() - 4;
    std::array<uint8_t, 8> bytes {};
    EXPECT_EQ(files.GraphicsStream->ReadAt(tail, bytes), 4u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 4, set.Graphics().begin() + tail));
}

TEST(DemoInstall, AFolderItDidNotWriteIsLeftAlone)
{
    testsupport::TempDir dir;
    dir.Write("system.reg", std::string("WINE REGISTRY Version 2\n"));
    std::string error;
    EXPECT_FALSE(demoset::WriteWinePrefix(dir.Path(), demoset::BuildDemoSet(), error));
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadText(dir.Path() / "system.reg"), "WINE REGISTRY Version 2\n");
    // The refusal has to come before the first folder is made, not halfway through writing.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "drive_c"));
}

} // namespace

#endif
