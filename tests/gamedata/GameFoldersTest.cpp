// The game's files found in a folder rather than through its registry key: the folders the
// releases install into (when no registry holds the key) and a folder the user chooses.
#include <FakeGameHost.h>
#include <GameFiles.h>
#include <GameFolders.h>
#include <SpecialFiles.h>
#include <TempDir.h>
#include <fstream>
#include <gtest/gtest.h>

using namespace gamedata;
using testsupport::FakeGameHost;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// An index of `records` records, so that a test sees which copy was loaded.
std::vector<uint8_t> Index(size_t records)
{
    // The fill byte is the same in every index, so the size is what identifies a copy: Index(3) is
    // 48 bytes, Index(5) is 80.
    return std::vector<uint8_t>(16 * records, 0x22);
}
const std::vector<uint8_t> kGraphics = { 1, 2, 3 };

// Compares the files themselves, not the spelling of their paths, so a different letter case or
// prefix for the same file still matches. With the error code passed in, a path that doesn't exist
// gives false instead of an exception.
bool Same(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

TEST(GameFolders, TheGamesOwnLayoutAndTheReleasesOtherNames)
{
    // The capitals case must also pass where the file system tells upper from lower case, so the
    // names have to be matched without regard to case rather than just opened as spelled.
    const struct {
        const char* name;
        std::vector<std::string> files; // below the game's folder
        std::string index; // the files expected to be open, below the folder
        std::string graphics;
    } cases[] = {
        { "the game's own names", { "Data/csg1i.dat", "Data/csg1.dat", "Data/csg1.1" },
            "Data/csg1i.dat", "Data/csg1.dat" },
        { "csg1.1 for the graphics", { "Data/csg1i.dat", "Data/csg1.1" }, "Data/csg1i.dat",
            "Data/csg1.1" },
        { "names in capitals", { "DATA/CSG1I.DAT", "DATA/CSG1.1" }, "DATA/CSG1I.DAT",
            "DATA/CSG1.1" },
        // The Steam release: its top-level Data has graphics but no index; both files come
        // from RCTdeluxe_install/Data.
        { "the Steam release's layout",
            { "Data/csg1.dat", "RCTdeluxe_install/Data/CSG1I.DAT",
                "RCTdeluxe_install/Data/CSG1.1" },
            "RCTdeluxe_install/Data/CSG1I.DAT", "RCTdeluxe_install/Data/CSG1.1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Only the index names contain "1i" or "1I"; csg1.dat and csg1.1 in either case do not, so
        // they get the graphics bytes.
        for (const std::string& file : c.files)
            dir.Write("game/" + file,
                file.find("1I") != std::string::npos || file.find("1i") != std::string::npos
                    ? Index(3)
                    : kGraphics);
        const GameFiles files = OpenGameFolder(dir.Path() / "game");
        EXPECT_EQ(files.Problem, LocateProblem::None) << ProblemMessage(files.Problem);
        ASSERT_TRUE(files.FilesLoaded);
        EXPECT_TRUE(Same(files.IndexHostPath, dir.Path() / "game" / c.index))
            << files.IndexHostPath;
        EXPECT_TRUE(Same(files.GraphicsHostPath, dir.Path() / "game" / c.graphics))
            << files.GraphicsHostPath;
        // Without a registry there is no Windows path to report, so the shown path is the text of
        // the real one. Through the key the two differ.
        EXPECT_EQ(files.IndexPath, Utf8Path(files.IndexHostPath));
        EXPECT_EQ(files.IndexStream.Size(), 48u);
        uint8_t byte = 0;
        // Reads the last of the three graphics bytes, which shows that the stream is open on the
        // right content and not merely set.
        EXPECT_EQ(files.GraphicsStream->ReadAt(2, { &byte, 1 }), 1u);
        EXPECT_EQ(byte, 3);
    }
}

// Both files come from one Data folder: an index in one and graphics in the other is no game.
TEST(GameFolders, BothFilesFromTheSameDataFolder)
{
    TempDir dir;
    dir.Write("game/Data/csg1i.dat", Index(2));
    dir.Write("game/RCTdeluxe_install/Data/csg1.dat", kGraphics);
    const GameFiles files = OpenGameFolder(dir.Path() / "game");
    EXPECT_FALSE(files.FilesLoaded);
    // Data lacks only the graphics and RCTdeluxe_install only the index. The report is about the
    // graphics, so the second folder's missing index must not replace what was found out in the
    // first.
    EXPECT_EQ(files.Problem, LocateProblem::GraphicsFileMissing);
    EXPECT_FALSE(files.GraphicsStream);
    EXPECT_EQ(files.IndexStream.Size(), 0u) << "nothing is kept of a folder that is passed over";
}

TEST(GameFolders, ABrokenDataFolderDoesNotHideTheOtherOne)
{
    TempDir dir;
    // The name exists but can't be read as a file. Here that rules out only this Data folder, and
    // the search goes on to RCTdeluxe_install, whose five records give the 80 bytes expected
    // below.
    fs::create_directories(dir.Path() / "game/Data/csg1i.dat"); // a folder, not a file
    dir.Write("game/Data/csg1.dat", kGraphics);
    dir.Write("game/RCTdeluxe_install/Data/csg1i.dat", Index(5));
    dir.Write("game/RCTdeluxe_install/Data/csg1.dat", kGraphics);
    const GameFiles files = OpenGameFolder(dir.Path() / "game");
    ASSERT_TRUE(files.FilesLoaded);
    EXPECT_EQ(files.IndexStream.Size(), 80u);
}

TEST(GameFolders, AFolderThatDoesNotHoldTheGame)
{
    TempDir dir;
    dir.Write("notes.txt", "x");
    // A folder that doesn't exist, one without a Data folder and a path that is a plain file all
    // end in the same problem, and none of them may throw.
    for (const fs::path& folder : { dir.Path() / "absent", dir.Path(), dir.Path() / "notes.txt" }) {
        SCOPED_TRACE(folder.string());
        const GameFiles files = OpenGameFolder(folder);
        EXPECT_FALSE(files.FilesLoaded);
        EXPECT_EQ(files.Problem, LocateProblem::IndexFileMissing);
    }
}

// The user may choose the game's folder, its Data folder, its RCTdeluxe_install folder or
// any folder the two files sit in.
TEST(GameFolders, AChosenFolderMayBeTheGamesOrOneOfItsFolders)
{
    TempDir dir;
    dir.Write("own/Data/csg1i.dat", Index(1));
    dir.Write("own/Data/csg1.dat", kGraphics);
    // Graphics without an index, so choosing "steam" must go on to RCTdeluxe_install, which the 32
    // bytes of its index confirm.
    dir.Write("steam/Data/csg1.dat", kGraphics);
    dir.Write("steam/RCTdeluxe_install/Data/csg1i.dat", Index(2));
    dir.Write("steam/RCTdeluxe_install/Data/csg1.1", kGraphics);
    // No Data folder at all: the files sit directly in the chosen folder, under names in capitals.
    dir.Write("copied/CSG1I.DAT", Index(3));
    dir.Write("copied/CSG1.DAT", kGraphics);
    // The index size shows which of the three trees was opened: one record for own, two for steam,
    // three for copied.
    const struct {
        const char* folder;
        uint64_t indexSize;
    } cases[] = {
        { "own", 16 },
        { "own/Data", 16 },
        { "steam", 32 },
        { "steam/RCTdeluxe_install", 32 },
        { "steam/RCTdeluxe_install/Data", 32 },
        { "copied", 48 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const GameFiles files = OpenChosenFolder(dir.Path() / c.folder);
        EXPECT_EQ(files.Problem, LocateProblem::None)
            << ProblemMessage(files.Problem, files.ProblemDetail);
        EXPECT_TRUE(files.FilesLoaded);
        EXPECT_EQ(files.IndexStream.Size(), c.indexSize);
    }
}

TEST(GameFolders, AChosenFolderThatDoesNotHoldTheGameSaysWhy)
{
    TempDir dir;
    fs::create_directories(dir.Path() / "empty");
    dir.Write("index-only/Data/csg1i.dat", Index(1));
    // The graphics are good, so the index that is a folder is the only thing wrong here.
    dir.Write("index-folder/Data/csg1.dat", kGraphics);
    fs::create_directories(dir.Path() / "index-folder/Data/csg1i.dat");
    // These lie in the chosen folder itself, not below Data, so the reason has to be kept from
    // that place too.
    dir.Write("graphics-folder/csg1i.dat", Index(1));
    fs::create_directories(dir.Path() / "graphics-folder/csg1.dat");
    // A chosen folder is searched in several places, and those that hold nothing must not hide a
    // more exact finding: index-folder reports an unreadable index although the other places have
    // no index at all.
    const struct {
        const char* folder;
        LocateProblem problem;
        std::string message;
    } cases[] = {
        { "empty", LocateProblem::IndexFileMissing,
            "Could not find graphics index file (csg1i.dat) - cannot load graphics files." },
        { "absent", LocateProblem::IndexFileMissing,
            "Could not find graphics index file (csg1i.dat) - cannot load graphics files." },
        { "index-only", LocateProblem::GraphicsFileMissing,
            "Could not find graphics file (csg1.dat) - cannot load graphics files." },
        { "index-folder", LocateProblem::IndexFileUnreadable,
            "Could not read graphics index file (csg1i.dat) (it is a folder, not a file) - "
            "cannot load graphics files." },
        { "graphics-folder", LocateProblem::GraphicsFileUnreadable,
            "Could not open graphics file (csg1.dat) (it is a folder, not a file) - cannot "
            "load graphics files." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const GameFiles files = OpenChosenFolder(dir.Path() / c.folder);
        EXPECT_FALSE(files.FilesLoaded);
        EXPECT_FALSE(files.GraphicsStream);
        EXPECT_EQ(files.Problem, c.problem);
        EXPECT_EQ(ProblemMessage(files.Problem, files.ProblemDetail), c.message);
    }
}

// The paths found are kept as UTF-8 text for the window to show; a name that is not text
// never throws on the way. Windows allows unpaired UTF-16 surrogates in names: each becomes
// U+FFFD. Elsewhere a name is bytes, kept as they are.
TEST(GameFolders, PathsAsTextWhateverTheNames)
{
#ifdef _WIN32
    // The surrogate is followed by a backslash, not by its other half, so it can't form a pair;
    // the text after it must survive unchanged.
    EXPECT_EQ(Utf8Path(fs::path(std::wstring(L"C:\\Park") + wchar_t(0xD800) + L"\\Data")),
        "C:\\Park\xEF\xBF\xBD\\Data");
    EXPECT_EQ(Utf8Path(fs::path(std::wstring(L"C:\\") + wchar_t(0xDC00))), "C:\\\xEF\xBF\xBD");
    // Ordinary characters beyond ASCII are encoded, not replaced: U+00DC becomes C3 9C and U+00EF
    // becomes C3 AF.
    EXPECT_EQ(Utf8Path(fs::path(L"C:\\\u00DCn\u00EF")), "C:\\\xC3\x9Cn\xC3\xAF");
    const fs::path name = std::wstring(L"Park") + wchar_t(0xD800);
#else
    // The byte FF never occurs in valid UTF-8, yet it passes through, so code that shows this text
    // can't take it to be well formed.
    EXPECT_EQ(Utf8Path(fs::path("/games/Park\xFF/Data")), "/games/Park\xFF/Data");
    const fs::path name = "Park\xFF";
#endif
    // A game in such a folder, where the file system allows the name.
    TempDir dir;
    std::error_code ec;
    // The directory is new, so a false result means that the file system refused the name, as some
    // do with bytes that are not UTF-8.
    if (!fs::create_directories(dir.Path() / name / "Data", ec))
        GTEST_SKIP() << "the file system takes no such name: " << ec.message();
    // The temporary index lives until the end of the statement, long enough for the write, and the
    // temporary stream closes there too, so the bytes are in the file before it is opened below.
    // The 32 has to match the two records.
    std::ofstream(dir.Path() / name / "Data" / "csg1i.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(Index(2).data()), 32);
    std::ofstream(dir.Path() / name / "Data" / "csg1.dat", std::ios::binary).write("\1\2\3", 3);
    const GameFiles files = OpenChosenFolder(dir.Path() / name);
    ASSERT_TRUE(files.FilesLoaded) << ProblemMessage(files.Problem, files.ProblemDetail);
    EXPECT_EQ(files.IndexStream.Size(), 32u);
    EXPECT_EQ(files.IndexPath, Utf8Path(files.IndexHostPath));
}

// --- The search after the registry --------------------------------------------------------

struct NoKeyHost {
    // Games are written below this directory; the host finds them only once a test lists them in
    // GameFolders.
    TempDir dir;
    FakeGameHost host;
    // With no key the search turns to the host's folders. Tests about the key set this back to
    // true.
    NoKeyHost() { host.KeyExists = false; }

    // Writes a complete game in its own layout and returns its folder, ready for GameFolders. The
    // record count makes the copy recognisable by its index size afterwards.
    fs::path Game(const std::string& name, size_t records)
    {
        dir.Write(name + "/Data/csg1i.dat", Index(records));
        dir.Write(name + "/Data/csg1.dat", kGraphics);
        return dir.Path() / name;
    }
};

TEST(GameFolders, TheKeyBeatsAnyFolder)
{
    NoKeyHost game;
    game.host.KeyExists = true;
    game.host.SetString("SetupPath", "C:\\Park");
    game.host.SetString("Path", "C:\\Park");
    game.host.Files["C:\\Park\\Data\\csg1i.dat"] = game.dir.Write("key/csg1i.dat", Index(7));
    game.host.Files["C:\\Park\\Data\\csg1.dat"] = game.dir.Write("key/csg1.dat", kGraphics);
    // A complete game that could be loaded, so the empty TriedFolders below proves that the key
    // was preferred and not that the folder failed.
    game.host.GameFolders = { game.Game("folder", 1) };
    const GameFiles files = LocateGameFiles(game.host);
    ASSERT_TRUE(files.FilesLoaded);
    EXPECT_EQ(files.IndexPath, "C:\\Park\\Data\\csg1i.dat");
    EXPECT_EQ(files.IndexStream.Size(), 7u * 16);
    // Through the key, IndexPath keeps the Windows spelling while IndexHostPath is the real file
    // behind it.
    EXPECT_TRUE(Same(files.IndexHostPath, game.dir.Path() / "key/csg1i.dat"));
    EXPECT_TRUE(game.host.TriedFolders.empty());
}

// A key without its values, or naming files that are not there, is reported as today:
// the folders are looked into only when no key exists at all.
TEST(GameFolders, AKeyWithoutItsFilesIsNotPassedOver)
{
    NoKeyHost game;
    // The key is there but neither value is set, so the search ends at SetupPath even though a
    // good folder is on offer.
    game.host.KeyExists = true;
    game.host.GameFolders = { game.Game("folder", 1) };
    const GameFiles files = LocateGameFiles(game.host);
    EXPECT_EQ(files.Problem, LocateProblem::SetupPathMissing);
    EXPECT_TRUE(game.host.TriedFolders.empty());
}

TEST(GameFolders, WithoutAKeyTheFirstFolderThatHoldsTheGame)
{
    NoKeyHost game;
    game.dir.Write("index-only/Data/csg1i.dat", Index(9));
    game.dir.Write("steam/Data/csg1.dat", kGraphics);
    game.dir.Write("steam/RCTdeluxe_install/Data/csg1i.dat", Index(4));
    game.dir.Write("steam/RCTdeluxe_install/Data/csg1.1", kGraphics);
    // The first folder doesn't exist, the second fails for want of graphics, and the third
    // succeeds through its RCTdeluxe_install. The 64 bytes expected below rule out both the 144 of
    // index-only and the 32 of later.
    game.host.GameFolders = { game.dir.Path() / "absent", game.dir.Path() / "index-only",
        game.dir.Path() / "steam", game.Game("later", 2) };
    const GameFiles files = LocateGameFiles(game.host);
    EXPECT_EQ(files.Problem, LocateProblem::None);
    ASSERT_TRUE(files.FilesLoaded);
    EXPECT_EQ(files.IndexStream.Size(), 4u * 16);
    EXPECT_TRUE(
        Same(files.GraphicsHostPath, game.dir.Path() / "steam/RCTdeluxe_install/Data/csg1.1"));
    EXPECT_EQ(files.GraphicsPath, Utf8Path(files.GraphicsHostPath));
    EXPECT_EQ(game.host.TriedFolders.size(), 3u) << "the search ends at the first game found";
}

TEST(GameFolders, NothingAnywhereGivesTheKeysMessage)
{
    NoKeyHost game;
    game.dir.Write("index-only/Data/csg1i.dat", Index(9));
    game.host.GameFolders = { game.dir.Path() / "absent", game.dir.Path() / "index-only" };
    const GameFiles files = LocateGameFiles(game.host);
    EXPECT_FALSE(files.FilesLoaded);
    // The index-only folder fails for want of graphics, but that is not what is reported: when no
    // folder holds the game, the missing key remains the problem.
    EXPECT_EQ(files.Problem, LocateProblem::RegistryKeyMissing);
    EXPECT_EQ(ProblemMessage(files.Problem, files.ProblemDetail),
        "Could not find RollerCoaster Tycoon \"Setup\" in registry - cannot load graphics files.");
    // The nine records of index-only may have been read on the way; neither they nor their path
    // may remain in the result.
    EXPECT_EQ(files.IndexStream.Size(), 0u);
    EXPECT_TRUE(files.IndexPath.empty());
    EXPECT_EQ(game.host.TriedFolders.size(), 2u);
}

// Only rct1_path in the general section counts, whatever the case of the names. Quoted values have
// their escapes undone, so a doubled backslash becomes one; a bare value ends before the comment,
// without the space in front of it.
TEST(GameFolders, OpenRct2SettingsNameTheGamesFolder)
{
    using Path = std::optional<std::string>;
    const struct {
        const char* name;
        // A std::string because the binary case contains a zero byte. Its length of 30 is given
        // explicitly: 27 characters of valid settings and three binary bytes. Without it the text
        // would stop at the zero and look like a good file.
        std::string ini;
        // An empty string means that the setting is there but blank; nullopt means that no value
        // could be taken. A value without its closing quote belongs to the second kind, so half a
        // path is never returned.
        Path path;
    } cases[] = {
        { "as OpenRCT2 writes it on Windows",
            "[general]\r\nalways_show_gridlines = false\r\nrct1_path = \"C:\\\\GOG "
            "Games\\\\RollerCoaster Tycoon Deluxe\\\\\"\r\nrct2_path = \"C:\\\\RCT2\"\r\n\r\n"
            "[interface]\r\nrct1_path = \"elsewhere\"\r\n",
            Path("C:\\GOG Games\\RollerCoaster Tycoon Deluxe\\") },
        { "as OpenRCT2 writes it elsewhere", "[general]\nrct1_path = \"/home/me/RCT \\\"1\\\"\"\n",
            Path("/home/me/RCT \"1\"") },
        { "empty", "[general]\nrct1_path = \"\"\n", Path("") },
        { "bare, with a comment, any case, after a BOM",
            "\xEF\xBB\xBF# settings\n[GENERAL]\n  RCT1_Path=/games/rct1 # the game\n",
            Path("/games/rct1") },
        { "the last one counts", "[general]\nrct1_path = \"/a\"\nrct1_path = \"/b\"\n",
            Path("/b") },
        { "another section's key", "[general]\nrct2_path = \"/a\"\n[other]\nrct1_path = \"/b\"\n",
            std::nullopt },
        { "no file content", "", std::nullopt },
        { "cut short inside the value", "[general]\nrct1_path = \"/home/me/RC", std::nullopt },
        { "binary", std::string("[general]\nrct1_path = \"/a\"\n\0\x01\x02", 30), std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseOpenRct2GamePath(c.ini), c.path);
    }
}

#ifndef _WIN32
// A named pipe, a device or a symlink loop where a file of a candidate should be: the
// candidate is passed over at once, and a later one is found.
TEST(GameFolders, NeverWaitsOnWhatIsNotAFile)
{
    TempDir special;
    const std::vector<testsupport::SpecialFile> files
        = testsupport::MakeSpecialFiles(special.Path());
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // Each file is replaced in turn while the other stays good, so both the index and the
        // graphics meet every special file.
        for (const char* place : { "csg1i.dat", "csg1.dat" }) {
            SCOPED_TRACE(place);
            NoKeyHost game;
            const fs::path broken = game.Game("broken", 1);
            // The regular file has to go first, since a symlink can't be created over an existing
            // name.
            fs::remove(broken / "Data" / place);
            fs::create_symlink(f.path, broken / "Data" / place);
            // The good game comes second and has six records against one, so the size checked
            // below shows that the broken candidate was passed over and nothing of it was kept.
            game.host.GameFolders = { broken, game.Game("good", 6) };
            GameFiles located;
            // Filled through the reference capture, so the result can be checked after the timed
            // call has ended.
            EXPECT_TRUE(testsupport::FinishesWithin(
                std::chrono::seconds(1), [&] { located = LocateGameFiles(game.host); }, files));
            ASSERT_TRUE(located.FilesLoaded);
            EXPECT_EQ(located.IndexStream.Size(), 6u * 16);
        }
    }
}
#endif

} // namespace
