/*
 * Checks how LocateGameFiles turns two registry values into an open index and graphics file, and
 * what it reports when a piece is absent or unusable. The fake host stands in for the registry and
 * maps Windows paths to real files in a temporary directory, so the tests that use it start from a
 * complete installation, change a part of it and then make the call. They compare the problem, the
 * paths, the loaded data and the message built from them. The remaining tests call
 * JoinWindowsPath, ReadWholeFile or GraphicsFile directly, without a host.
 */
#include <FakeGameHost.h>
#include <GameFiles.h>
#include <SpecialFiles.h>
#include <TempDir.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace gamedata;
using testsupport::FakeGameHost;
using testsupport::TempDir;

namespace {

// A record takes 16 bytes, so 48 is a whole number of them. The tests tell a loaded index from an
// absent one by this size alone.
const std::vector<uint8_t> kIndexBytes(48, 0x11); // three records
const std::vector<uint8_t> kGraphicsBytes = { 1, 2, 3, 4, 5 };

// A host on which the game is fully installed, index and graphics in different folders.
struct Installed {
    // Holds the real files that the host's Files map points to. It is declared before the host and
    // so is destroyed after it.
    TempDir dir;
    FakeGameHost host;
    Installed()
    {
        // The two values differ in drive and in the trailing backslash, so mixing them up gives a
        // path the host doesn't know, and both spellings of a folder go through the join.
        host.SetString("SetupPath", "D:\\Games\\Park\\");
        host.SetString("Path", "C:\\Park");
        // The key is the path the located result reports; the value is the real file whose bytes
        // are read. A case can therefore move or break a file by changing this map alone.
        host.Files["D:\\Games\\Park\\Data\\csg1i.dat"] = dir.Write("setup/csg1i.dat", kIndexBytes);
        host.Files["C:\\Park\\Data\\csg1.dat"] = dir.Write("data/csg1.dat", kGraphicsBytes);
    }
};

TEST(GameFiles, FindsBothFilesInTheirOwnFolders)
{
    Installed game;
    const GameFiles files = LocateGameFiles(game.host);
    EXPECT_EQ(
        game.host.OpenedKeyPath, "\\Software\\Fish Technology Group\\RollerCoaster Tycoon Setup");
    EXPECT_EQ(files.Problem, LocateProblem::None);
    EXPECT_TRUE(files.FilesLoaded);
    EXPECT_EQ(files.IndexPath, "D:\\Games\\Park\\Data\\csg1i.dat");
    EXPECT_EQ(files.GraphicsPath, "C:\\Park\\Data\\csg1.dat");
    EXPECT_EQ(files.IndexStream.Size(), kIndexBytes.size());
    ASSERT_TRUE(files.GraphicsStream);
    uint8_t bytes[8] {};
    // The file has five bytes, so a read of eight at offset 3 gives only the last two, 4 and 5. A
    // short count is the normal result at the end of the file, not an error.
    EXPECT_EQ(files.GraphicsStream->ReadAt(3, bytes), 2u);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(game.host.KeysOpen, 0) << "the key must be closed again";
}

TEST(GameFiles, TrailingBackslashIsNotDoubled)
{
    // The first folder already ends in a separator and the second needs one added; both must give
    // the same path.
    for (const char* folder : { "D:\\Games\\Park\\", "D:\\Games\\Park" })
        EXPECT_EQ(JoinWindowsPath(folder, "Data\\csg1i.dat"), "D:\\Games\\Park\\Data\\csg1i.dat");
}

TEST(GameFiles, EachMissingPieceStopsWithItsOwnMessage)
{
    // The lambdas capture nothing, which lets them convert to the plain function pointer; whatever
    // a case changes has to be reached through the Installed it is given.
    const struct {
        const char* name;
        void (*breakIt)(Installed&);
        LocateProblem problem;
        // Tells how far the search got. The index is loaded before the data path and the graphics
        // are looked at, so a problem with either of those leaves the 48 index bytes in place,
        // while an earlier problem leaves the stream empty.
        bool indexLoaded;
        const char* message;
    } cases[] = {
        { "no key", [](Installed& g) { g.host.KeyExists = false; },
            LocateProblem::RegistryKeyMissing, false,
            "Could not find RollerCoaster Tycoon \"Setup\" in registry - cannot load graphics "
            "files." },
        { "both values missing", [](Installed& g) { g.host.Values.clear(); },
            LocateProblem::SetupPathMissing, false,
            "Could not find RollerCoaster Tycoon setup data path in registry - cannot load "
            "graphics files." },
        { "SetupPath empty", [](Installed& g) { g.host.SetString("SetupPath", ""); },
            LocateProblem::SetupPathMissing, false,
            "Could not find RollerCoaster Tycoon setup data path in registry - cannot load "
            "graphics files." },
        { "no index file",
            [](Installed& g) { g.host.Files.erase("D:\\Games\\Park\\Data\\csg1i.dat"); },
            LocateProblem::IndexFileMissing, false,
            "Could not find graphics index file (csg1i.dat) - cannot load graphics files." },
        { "Path empty", [](Installed& g) { g.host.SetString("Path", ""); },
            LocateProblem::DataPathMissing, true,
            "Could not find RollerCoaster Tycoon data path in registry - cannot load graphics "
            "files." },
        { "no graphics file", [](Installed& g) { g.host.Files.erase("C:\\Park\\Data\\csg1.dat"); },
            LocateProblem::GraphicsFileMissing, true,
            "Could not find graphics file (csg1.dat) - cannot load graphics files." },
        { "SetupPath a DWORD",
            [](Installed& g) {
                // A value of another type is kept apart from a missing or empty one: those two
                // share SetupPathMissing, while this one has its own problem and its own message.
                g.host.Values["SetupPath"] = { RegistryValueKind::NotString, "" };
            },
            LocateProblem::SetupPathNotString, false,
            "RollerCoaster Tycoon setup data path in registry is not a text value - cannot load "
            "graphics files." },
        { "Path binary",
            [](Installed& g) {
                g.host.Values["Path"] = { RegistryValueKind::NotString, "" };
            },
            LocateProblem::DataPathNotString, true,
            "RollerCoaster Tycoon data path in registry is not a text value - cannot load graphics "
            "files." },
        { "index is a folder",
            [](Installed& g) { g.host.Files["D:\\Games\\Park\\Data\\csg1i.dat"] = g.dir.Path(); },
            LocateProblem::IndexFileUnreadable, false,
            "Could not read graphics index file (csg1i.dat) (it is a folder, not a file) - cannot "
            "load graphics files." },
        { "graphics is a folder",
            [](Installed& g) { g.host.Files["C:\\Park\\Data\\csg1.dat"] = g.dir.Path(); },
            LocateProblem::GraphicsFileUnreadable, true,
            "Could not open graphics file (csg1.dat) (it is a folder, not a file) - cannot load "
            "graphics files." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that the damage done by one doesn't reach the next.
        Installed game;
        c.breakIt(game);
        const GameFiles files = LocateGameFiles(game.host);
        EXPECT_EQ(files.Problem, c.problem);
        // False even where the index was loaded: the flag stands for both files together, so
        // callers can't infer it from IndexStream.
        EXPECT_FALSE(files.FilesLoaded);
        EXPECT_FALSE(files.GraphicsStream);
        EXPECT_EQ(files.IndexStream.Size(), c.indexLoaded ? kIndexBytes.size() : 0u);
        // A detail such as "it is a folder, not a file" appears in brackets after the file name;
        // the cases without one expect no brackets.
        EXPECT_EQ(ProblemMessage(files.Problem, files.ProblemDetail), c.message);
        // Early exits have to close the key as well, and the case without a key must not count one
        // as open.
        EXPECT_EQ(game.host.KeysOpen, 0);
    }
}

// Beyond the game's own layout: csg1.1 for the graphics, and the Steam release's
// RCTdeluxe_install folder for both files; the game's own names win when they exist.
TEST(GameFiles, AcceptsTheReleasesOtherNames)
{
    const std::string index = "D:\\Games\\Park\\Data\\csg1i.dat";
    const std::string graphics = "C:\\Park\\Data\\csg1.dat";
    const std::string steamIndex = "D:\\Games\\Park\\RCTdeluxe_install\\Data\\csg1i.dat";
    const std::string cdGraphics = "C:\\Park\\Data\\csg1.1";
    const std::string steamGraphics = "C:\\Park\\RCTdeluxe_install\\Data\\csg1.dat";
    const std::string steamCdGraphics = "C:\\Park\\RCTdeluxe_install\\Data\\csg1.1";
    // Together the cases fix the order for graphics: csg1.dat and then csg1.1 in Data, followed by
    // the same two names under RCTdeluxe_install. In the second case, for example, csg1.1 in Data
    // wins over the Steam folder's csg1.dat.
    const struct {
        const char* name;
        std::vector<std::string> present; // besides nothing: the folders hold only these
        // On failure the path is still filled in with the game's own name for the file that was
        // sought. With no index, graphicsPath stays empty because the search stops before the
        // graphics; with only the graphics absent, it is the Data\csg1.dat path although nothing
        // is there.
        std::string indexPath;
        std::string graphicsPath;
        LocateProblem problem;
    } cases[] = {
        { "the game's own names", { index, graphics, steamIndex, cdGraphics, steamGraphics }, index,
            graphics, LocateProblem::None },
        { "csg1.1 when csg1.dat is absent", { index, cdGraphics, steamGraphics }, index, cdGraphics,
            LocateProblem::None },
        { "the Steam release's folder", { steamIndex, steamGraphics, steamCdGraphics }, steamIndex,
            steamGraphics, LocateProblem::None },
        { "csg1.1 in the Steam release's folder", { steamIndex, steamCdGraphics }, steamIndex,
            steamCdGraphics, LocateProblem::None },
        { "no index under any name", { cdGraphics }, index, "", LocateProblem::IndexFileMissing },
        { "no graphics under any name", { steamIndex }, steamIndex, graphics,
            LocateProblem::GraphicsFileMissing },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Installed game;
        // Only the files go; the registry values stay, so every case searches from the same two
        // folders.
        game.host.Files.clear();
        for (const std::string& path : c.present) {
            // All graphics names share one real file, so only the reported path shows which name
            // was chosen.
            const bool isIndex = path.ends_with("csg1i.dat");
            game.host.Files[path] = game.dir.Write(isIndex ? "setup/csg1i.dat" : "data/csg1.dat",
                isIndex ? kIndexBytes : kGraphicsBytes);
        }
        const GameFiles files = LocateGameFiles(game.host);
        EXPECT_EQ(files.Problem, c.problem);
        EXPECT_EQ(files.FilesLoaded, c.problem == LocateProblem::None);
        EXPECT_EQ(files.IndexPath, c.indexPath);
        EXPECT_EQ(files.GraphicsPath, c.graphicsPath);
    }
    // The messages name the game's own files whatever else was tried.
    EXPECT_EQ(ProblemMessage(LocateProblem::GraphicsFileMissing),
        "Could not find graphics file (csg1.dat) - cannot load graphics files.");
}

TEST(GameFiles, TheGamesOwnNameWinsEvenWhenItCannotBeRead)
{
    Installed game;
    game.host.Files["C:\\Park\\Data\\csg1.dat"] = game.dir.Path();
    // A readable csg1.1 lies beside the unreadable csg1.dat. The other names are a substitute for
    // an absent file only, so the broken one is reported instead of being silently replaced.
    game.host.Files["C:\\Park\\Data\\csg1.1"] = game.dir.Write("data/csg1.1", kGraphicsBytes);
    const GameFiles files = LocateGameFiles(game.host);
    EXPECT_EQ(files.Problem, LocateProblem::GraphicsFileUnreadable);
    EXPECT_EQ(files.GraphicsPath, "C:\\Park\\Data\\csg1.dat");
}

// Shared by both platforms' file readers, and run on both: several reads of the copy loop,
// an empty file, and the size limit.
TEST(GraphicsFile, ReadWholeFileReadsAllAndKeepsToTheCap)
{
    TempDir dir;
    std::vector<uint8_t> big(200000);
    // Neighbouring bytes differ, so lost or shifted data shows up: byte 37 is 259 cut to eight
    // bits, which is 3.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    // Reused by the later reads: each must replace what is there, or the empty file would leave
    // the 200000 bytes of the first one behind.
    std::vector<uint8_t> content;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(dir.Write("big.dat", big), kMaxIndexFileSize, content, error))
        << error;
    EXPECT_EQ(content, big);
    ASSERT_TRUE(ReadWholeFile(dir.Write("empty.dat", std::string()), 16, content, error));
    EXPECT_TRUE(content.empty());

    // The cap is inclusive: 1048576 bytes are accepted and 1048577 are refused, with the limit
    // named in the error.
    const uint64_t mib = 1024 * 1024;
    EXPECT_TRUE(
        ReadWholeFile(dir.Write("capped.dat", std::vector<uint8_t>(mib)), mib, content, error))
        << error;
    EXPECT_EQ(content.size(), mib);
    EXPECT_FALSE(
        ReadWholeFile(dir.Write("over.dat", std::vector<uint8_t>(mib + 1)), mib, content, error));
    EXPECT_EQ(error, "it is larger than 1 MiB");
}

// POSIX permissions and truncate(); the Windows tests cover the same on Win32.
#ifndef _WIN32
TEST(GameFiles, UnreadableIndexIsReportedWithTheSystemsReason)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their permissions";
    Installed game;
    ::chmod(game.host.Files["D:\\Games\\Park\\Data\\csg1i.dat"].c_str(), 0);
    const GameFiles files = LocateGameFiles(game.host);
    EXPECT_EQ(files.Problem, LocateProblem::IndexFileUnreadable);
    // The file exists, so it is not reported as missing; the detail carries the system's own text
    // for the failed open.
    EXPECT_EQ(files.ProblemDetail, "Permission denied");
}

// Whatever sits at the index or the graphics path, start-up ends at once with the file's
// "Could not read" or "Could not open" message: nothing waits for a pipe's writer or reads
// from a device.
TEST(GameFiles, NeverWaitsOnWhatIsNotAFile)
{
    TempDir special;
    const std::vector<testsupport::SpecialFile> files
        = testsupport::MakeSpecialFiles(special.Path());
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const struct {
            const char* windowsPath;
            LocateProblem problem;
            std::string message;
        } places[] = {
            { "D:\\Games\\Park\\Data\\csg1i.dat", LocateProblem::IndexFileUnreadable,
                "Could not read graphics index file (csg1i.dat) (" + f.reason
                    + ") - cannot load graphics files." },
            { "C:\\Park\\Data\\csg1.dat", LocateProblem::GraphicsFileUnreadable,
                "Could not open graphics file (csg1.dat) (" + f.reason
                    + ") - cannot load graphics files." },
        };
        // Only one of the two paths is replaced at a time. For the graphics the index stays good,
        // otherwise the search would end before it got there.
        for (const auto& place : places) {
            SCOPED_TRACE(place.windowsPath);
            Installed game;
            game.host.Files[place.windowsPath] = f.path;
            GameFiles located;
            // Opening a pipe for reading normally blocks until a writer appears, so a plain open
            // could hang here for good; the time limit turns that into a test failure.
            EXPECT_TRUE(testsupport::FinishesWithin(
                std::chrono::seconds(1), [&] { located = LocateGameFiles(game.host); }, files));
            EXPECT_EQ(located.Problem, place.problem);
            EXPECT_FALSE(located.FilesLoaded);
            EXPECT_EQ(ProblemMessage(located.Problem, located.ProblemDetail), place.message);
        }
    }
}

TEST(GraphicsFile, SurvivesTheFileBeingTruncatedWhileOpen)
{
    TempDir dir;
    const auto path = dir.Write("csg1.dat", std::vector<uint8_t>(4096, 7));
    std::string error;
    const auto file = GraphicsFile::Open(path, error);
    ASSERT_TRUE(file) << error;
    // Shrinks the file behind the open handle, so the 4096 bytes it had when opened no longer hold
    // and a read has to cope with the new end.
    ASSERT_EQ(::truncate(path.c_str(), 10), 0);
    uint8_t bytes[64];
    EXPECT_EQ(file->ReadAt(0, bytes), 10u);
    // Offset 2000 lies inside the old size but beyond the new one, so nothing is read.
    EXPECT_EQ(file->ReadAt(2000, bytes), 0u);
    // Adding the 64 wanted bytes to this offset wraps around to 59, which would look like a small,
    // valid end; the read must still give nothing.
    EXPECT_EQ(file->ReadAt(UINT64_MAX - 4, bytes), 0u);
}
#endif

} // namespace
