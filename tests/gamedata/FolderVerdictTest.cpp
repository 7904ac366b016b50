// What the folder dialog says of a folder before anything is opened: each release's layout,
// each way a folder fails to hold the game, and the words for each.
#include <FolderVerdict.h>
#include <GameFiles.h>
#include <GameFolders.h>
#include <IndexEntry.h>
#include <SpecialFiles.h>
#include <TempDir.h>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace gamedata;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// An index of `images` plain images starting at `start`, and one palette entry that starts
// far past any graphics file (a palette is never counted as past the end).
std::vector<uint8_t> Index(int images, uint32_t start = 0)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < images; ++i) {
        TIndexEntry image;
        image.StartAddress = start;
        image.Width = 1;
        image.Height = 1;
        image.Flags = kFlagsPlain;
        const IndexRecordBytes record = EncodeIndexRecord(image);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    TIndexEntry palette;
    palette.StartAddress = 0xFFFFFF;
    palette.Width = 1;
    palette.Flags = kFlagsPalette;
    const IndexRecordBytes paletteRecord = EncodeIndexRecord(palette);
    bytes.insert(bytes.end(), paletteRecord.begin(), paletteRecord.end());
    return bytes;
}
const std::vector<uint8_t> kGraphics(2000, 7);

#ifndef _WIN32
// The verdict as a user without root's rights gets it: root reads every folder whatever its
// permissions, so a test run as root judges in a child process that is "nobody".
std::string JudgedWithoutPrivileges(const fs::path& root, const fs::path& folder)
{
    if (::geteuid() != 0)
        return VerdictText(JudgeFolder(folder));
    ::chmod(root.c_str(), 0755);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string text = "could not become nobody";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0)
            text = VerdictText(JudgeFolder(folder));
        const ssize_t ignored = ::write(pipeEnds[1], text.data(), text.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}
#endif

namespace {

// Windows' file system finds a name in any case and gives it back as it was asked for, so
// there the words are compared without regard to case; elsewhere exactly.
std::string AsTheFileSystemNamesThem(std::string words)
{
#ifdef _WIN32
    for (char& c : words)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
#endif
    return words;
}

} // namespace

TEST(FolderVerdict, EachLayoutAndEachWayOfFailing)
{
    const struct {
        const char* name;
        std::function<fs::path(const TempDir&)> make; // gives the folder judged
        VerdictKind kind;
        std::string words;
    } cases[] = {
        { "the plain Data layout",
            [](const TempDir& d) {
                d.Write("game/Data/CSG1i.DAT", Index(2));
                d.Write("game/Data/CSG1.DAT", kGraphics);
                return d.Path() / "game";
            },
            VerdictKind::GameFiles,
            "Game files found: Data/CSG1i.DAT (3 entries) and Data/CSG1.DAT (2 KB)" },
        { "the Steam release's RCTdeluxe_install",
            [](const TempDir& d) {
                d.Write("game/Data/CSG1.DAT", kGraphics); // no index beside it
                d.Write("game/RCTdeluxe_install/Data/CSG1I.DAT", Index(1));
                d.Write("game/RCTdeluxe_install/Data/CSG1.1", kGraphics);
                return d.Path() / "game";
            },
            VerdictKind::GameFiles,
            "Game files found: RCTdeluxe_install/Data/CSG1I.DAT (2 entries) and "
            "RCTdeluxe_install/Data/CSG1.1 (2 KB)" },
        { "the CD's csg1.1",
            [](const TempDir& d) {
                d.Write("cd/DATA/csg1i.dat", Index(1));
                d.Write("cd/DATA/csg1.1", std::vector<uint8_t>(10));
                return d.Path() / "cd";
            },
            VerdictKind::GameFiles,
            "Game files found: DATA/csg1i.dat (2 entries) and DATA/csg1.1 (10 bytes)" },
        { "the Data folder itself",
            [](const TempDir& d) {
                d.Write("Data/csg1i.dat", Index(0));
                d.Write("Data/csg1.dat", kGraphics);
                return d.Path() / "Data";
            },
            VerdictKind::GameFiles, "Game files found: csg1i.dat (1 entry) and csg1.dat (2 KB)" },
        { "index only",
            [](const TempDir& d) {
                d.Write("game/Data/csg1i.dat", Index(1));
                return d.Path() / "game";
            },
            VerdictKind::IndexOnly, "No CSG1.DAT next to the index (Data/csg1i.dat)" },
        { "graphics only",
            [](const TempDir& d) {
                d.Write("game/Data/csg1.dat", kGraphics);
                return d.Path() / "game";
            },
            VerdictKind::GraphicsOnly, "No CSG1i.DAT next to the graphics file (Data/csg1.dat)" },
        { "a mismatched pair",
            [](const TempDir& d) {
                // Three images at the last byte (inside), two at the end (past it).
                std::vector<uint8_t> more = Index(2, 2000); // at the end: past it
                std::vector<uint8_t> index = Index(3, 1999);
                index.insert(index.end(), more.begin(), more.end());
                d.Write("game/Data/csg1i.dat", index);
                d.Write("game/Data/csg1.dat", kGraphics);
                return d.Path() / "game";
            },
            VerdictKind::Mismatched,
            "Game files found: Data/csg1i.dat (7 entries) and Data/csg1.dat (2 KB), but 2 "
            "images start past the end of the graphics file: the index and the graphics file "
            "may not belong together" },
        { "a folder without the game's files",
            [](const TempDir& d) {
                d.Write("game/Data/readme.txt", "x");
                return d.Path() / "game";
            },
            VerdictKind::NoGameFiles,
            "No game files: no CSG1i.DAT here, in Data or in RCTdeluxe_install/Data" },
        { "a missing folder", [](const TempDir& d) { return d.Path() / "nowhere"; },
            VerdictKind::FolderMissing, "The folder does not exist" },
        { "a path through a file", [](const TempDir& d) { return d.Write("file", "x") / "below"; },
            VerdictKind::FolderMissing, "The folder does not exist" },
        { "a file", [](const TempDir& d) { return d.Write("file", "x"); }, VerdictKind::NotAFolder,
            "This is not a folder" },
        { "an index that is a folder",
            [](const TempDir& d) {
                fs::create_directories(d.Path() / "game/Data/csg1i.dat");
                d.Write("game/Data/csg1.dat", kGraphics);
                return d.Path() / "game";
            },
            VerdictKind::IndexUnreadable,
            "The index Data/csg1i.dat cannot be read (it is a folder, not a file)" },
        { "an index too large to be one",
            [](const TempDir& d) {
                d.Write("game/Data/csg1.dat", kGraphics);
                const fs::path index = d.Write("game/Data/csg1i.dat", "");
                fs::resize_file(index, kMaxIndexFileSize + 1); // sparse: nothing written
                return d.Path() / "game";
            },
            VerdictKind::IndexUnreadable,
            "The index Data/csg1i.dat cannot be read (it is larger than 256 MiB)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const FolderVerdict verdict = JudgeFolder(c.make(dir));
        EXPECT_EQ(verdict.Kind, c.kind);
        EXPECT_EQ(
            AsTheFileSystemNamesThem(VerdictText(verdict)), AsTheFileSystemNamesThem(c.words));
        EXPECT_EQ(verdict.HoldsGame(),
            c.kind == VerdictKind::GameFiles || c.kind == VerdictKind::Mismatched);
    }
}

// The verdict says what opening the folder would do: the same files, or none.
TEST(FolderVerdict, AgreesWithOpeningTheFolder)
{
    TempDir dir;
    // A broken copy in Data (index only) and the whole game in RCTdeluxe_install/Data.
    dir.Write("game/Data/csg1i.dat", Index(1));
    dir.Write("game/RCTdeluxe_install/Data/csg1i.dat", Index(4));
    dir.Write("game/RCTdeluxe_install/Data/csg1.dat", kGraphics);
    const FolderVerdict verdict = JudgeFolder(dir.Path() / "game");
    const GameFiles files = OpenChosenFolder(dir.Path() / "game");
    ASSERT_TRUE(verdict.HoldsGame()) << VerdictText(verdict);
    ASSERT_TRUE(files.FilesLoaded);
    EXPECT_EQ(verdict.IndexFile, files.IndexHostPath);
    EXPECT_EQ(verdict.GraphicsFile, files.GraphicsHostPath);
    EXPECT_EQ(verdict.Entries, 5);
}

// The complete release's size, as the verdict words it; the graphics file is sparse, and
// only its size is looked at.
TEST(FolderVerdict, TheCompleteReleasesWords)
{
    TempDir dir;
    dir.Write("game/Data/CSG1i.DAT", Index(69916));
    const fs::path graphics = dir.Write("game/Data/CSG1.DAT", "");
    fs::resize_file(graphics, 40'000'000);
    EXPECT_EQ(AsTheFileSystemNamesThem(VerdictText(JudgeFolder(dir.Path() / "game"))),
        AsTheFileSystemNamesThem(
            "Game files found: Data/CSG1i.DAT (69,917 entries) and Data/CSG1.DAT (40 MB)"));
}

#ifndef _WIN32
TEST(FolderVerdict, WhatCannotBeReadSaysWhy)
{
    TempDir dir;
    dir.Write("locked/Data/csg1i.dat", Index(1));
    dir.Write("locked/Data/csg1.dat", kGraphics);
    ::chmod((dir.Path() / "locked").c_str(), 0);
    dir.Write("game/Data/csg1i.dat", Index(1));
    dir.Write("game/Data/csg1.dat", kGraphics);
    ::chmod((dir.Path() / "game/Data/csg1i.dat").c_str(), 0);
    EXPECT_EQ(JudgedWithoutPrivileges(dir.Path(), dir.Path() / "locked"),
        "The folder cannot be read (Permission denied)");
    EXPECT_EQ(JudgedWithoutPrivileges(dir.Path(), dir.Path() / "game"),
        "The index Data/csg1i.dat cannot be read (Permission denied)");
    ::chmod((dir.Path() / "locked").c_str(), 0700);
}

// A named pipe, a device or a link loop under a data file's name is reported at once.
TEST(FolderVerdict, NeverWaitsOnWhatIsNotAFile)
{
    TempDir special;
    const std::vector<testsupport::SpecialFile> files
        = testsupport::MakeSpecialFiles(special.Path());
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        for (const std::string place : { "csg1i.dat", "csg1.dat" }) {
            TempDir dir;
            dir.Write("game/Data/csg1i.dat", Index(1));
            dir.Write("game/Data/csg1.dat", kGraphics);
            fs::remove(dir.Path() / "game/Data" / place);
            fs::create_symlink(f.path, dir.Path() / "game/Data" / place);
            FolderVerdict verdict;
            EXPECT_TRUE(testsupport::FinishesWithin(
                std::chrono::seconds(1), [&] { verdict = JudgeFolder(dir.Path() / "game"); },
                files));
            const bool loop = f.reason.find("symbolic links") != std::string::npos;
            if (loop) {
                // A loop is no file at all: the other file stands alone.
                EXPECT_FALSE(verdict.HoldsGame());
                continue;
            }
            const std::string what = place == "csg1i.dat" ? "The index " : "The graphics file ";
            EXPECT_EQ(VerdictText(verdict),
                what + "Data/" + place + " cannot be read (" + f.reason + ")");
        }
    }
}

TEST(FolderVerdict, ANameThatIsNotText)
{
    TempDir dir;
    const fs::path folder = dir.Path() / "Park\xff";
    std::error_code ec;
    fs::create_directories(folder / "Data", ec);
    if (ec)
        GTEST_SKIP() << "the file system takes no such name: " << ec.message();
    dir.Write("Park\xff/Data/csg1i.dat", Index(1));
    dir.Write("Park\xff/Data/csg1.dat", kGraphics);
    EXPECT_EQ(VerdictText(JudgeFolder(folder)), "The folder's name is not valid UTF-8");
    EXPECT_EQ(VerdictText(JudgeFolder(dir.Path() / "Park\xc3\xa9")), "The folder does not exist");
}
#endif

} // namespace
