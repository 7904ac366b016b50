/*
 * Tests, on throwaway folder trees, how Windows paths and registry keys are found in Wine
 * prefixes. The text helpers build small registries, and two fixtures write them into a temporary
 * folder: one lays out a home with several prefixes, the other a single prefix with a game
 * installed. The tests go from mapping one path, through listing prefixes and picking the one that
 * holds the key, to locating the game's files through a host. Fixtures are built anew for each
 * table case, so a case may freely damage its own tree.
 */
#include <GameFiles.h>
#include <TempDir.h>
#include <WineGameHost.h>
#include <WinePrefix.h>
#include <gtest/gtest.h>

using namespace gamedata;
using testsupport::Link;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// The key as callers pass it: single backslashes, a leading one, and no Wow6432Node even when the
// prefix is 64-bit. The registry text built below doubles its backslashes and has no leading one.
constexpr std::string_view kGameKey
    = "\\Software\\Fish Technology Group\\RollerCoaster Tycoon Setup";

// system.reg text; the game's key (under Wow6432Node in a 64-bit prefix) holds `values`.
std::string SystemReg(std::string_view values, bool win64 = false)
{
    std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
    text += win64 ? "#arch=win64\n\n" : "#arch=win32\n\n";
    // An unrelated key with a default value comes first, so the game's key is not simply the first
    // one in the file.
    text += "[Software\\\\Classes\\\\.txt] 1700000000\n#time=1d9\n@=\"txtfile\"\n\n";
    text += win64
        ? "[Software\\\\Wow6432Node\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setup] "
          "1700000000\n"
        : "[Software\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setup] 1700000000\n";
    text += "#time=1d9\n";
    // Goes in unescaped: callers pass finished lines, with backslashes already doubled and a
    // newline at the end of each. An empty string leaves the key present but without values.
    text += values;
    return text;
}

// Holds a "Path" value under a different key, so matching on the value's name alone would wrongly
// succeed.
const std::string kRegistryWithoutKey
    = "WINE REGISTRY Version 2\n\n[Software\\\\Other] 1\n\"Path\"=\"C:\\\\\"\n";

// The XDG folders stay at their defaults, so launcher folders are looked for below the home. An
// empty prefix stands for WINEPREFIX being unset.
WineEnvironment EnvAt(std::string winePrefix, std::string home)
{
    WineEnvironment env;
    env.WinePrefix = std::move(winePrefix);
    env.Home = std::move(home);
    return env;
}

TEST(WinePrefix, MapsWindowsPathsThroughTheDrivesIgnoringCase)
{
    TempDir dir;
    const fs::path pfx = dir.Path() / "pfx";
    dir.Write("pfx/drive_c/Games/Park/DATA/CSG1I.DAT", "index");
    // Three files whose names differ only in case, so this needs a case-sensitive file system. In
    // byte order they are CSG1.DAT, Csg1.Dat, csg1.dat, which is why asking for cSG1.dAT must give
    // CSG1.DAT.
    dir.Write("pfx/drive_c/Both/csg1.dat", "lower");
    dir.Write("pfx/drive_c/Both/CSG1.DAT", "upper");
    dir.Write("pfx/drive_c/Both/Csg1.Dat", "mixed");
    dir.Write("pfx/system.reg", kRegistryWithoutKey);
    // A relative target counts from the dosdevices folder, so this leads to pfx/drive_c.
    Link(pfx / "dosdevices/c:", "../drive_c");
    // Absolute link targets lead into `root`, which stands for the host's "/".
    const fs::path root = dir.Path() / "root";
    dir.Write("root/media/cdrom/Setup/Data/csg1i.dat", "cd");
    Link(pfx / "dosdevices/d:", "/media/cdrom");
    dir.Write("root/mnt/usb/x.dat", "usb");
    Link(pfx / "dosdevices/F:", "/mnt/usb");
    // Nothing is created at root/media/unmounted: the drive has a link, but the link has no folder
    // behind it.
    Link(pfx / "dosdevices/e:", "/media/unmounted");
    dir.Write("root/home/me/Park/csg1.dat", "z");
    // Lies beside root, not in it. If ".." could climb out of Z:, the path Z:\..\outside.dat would
    // find this file, so the null expected there means something.
    dir.Write("outside.dat", "above the root");
    Link(pfx / "dosdevices/z:", "/");
    // A prefix without dosdevices: C: is its drive_c.
    dir.Write("bare/drive_c/Park/Data/csg1.dat", "bare");

    const struct {
        const char* name;
        const char* prefix;
        const char* windowsPath;
        const char* found; // below `dir`; null: nothing there
    } cases[] = {
        { "other case on disk", "pfx", "C:\\Games\\Park\\Data\\csg1i.dat",
            "pfx/drive_c/Games/Park/DATA/CSG1I.DAT" },
        { "lower-case drive, slashes, empty and . parts", "pfx", "c:/games//PARK/./data\\Csg1i.Dat",
            "pfx/drive_c/Games/Park/DATA/CSG1I.DAT" },
        { ".. inside the path", "pfx", "C:\\Games\\Park\\Data\\..\\..\\Park\\Data\\csg1i.dat",
            "pfx/drive_c/Games/Park/DATA/CSG1I.DAT" },
        { ".. stops at the drive's root", "pfx", "C:\\..\\..\\Games\\Park\\Data\\csg1i.dat",
            "pfx/drive_c/Games/Park/DATA/CSG1I.DAT" },
        { ".. cannot reach the prefix", "pfx", "C:\\..\\system.reg", nullptr },
        { ".. cannot leave Z:'s root", "pfx", "Z:\\..\\outside.dat", nullptr },
        { "exact case first", "pfx", "C:\\Both\\csg1.dat", "pfx/drive_c/Both/csg1.dat" },
        { "exact case first, upper", "pfx", "C:\\Both\\CSG1.DAT", "pfx/drive_c/Both/CSG1.DAT" },
        { "otherwise the first in name order", "pfx", "C:\\Both\\cSG1.dAT",
            "pfx/drive_c/Both/CSG1.DAT" },
        { "a folder", "pfx", "C:\\games\\park\\data", "pfx/drive_c/Games/Park/DATA" },
        { "the drive's root", "pfx", "C:\\", "pfx/drive_c" },
        { "drive linked to an absolute folder", "pfx", "D:\\SETUP\\data\\CSG1I.DAT",
            "root/media/cdrom/Setup/Data/csg1i.dat" },
        { "upper-case link name", "pfx", "f:\\X.DAT", "root/mnt/usb/x.dat" },
        { "Z: reaches the host's folders", "pfx", "Z:\\home\\me\\Park\\csg1.dat",
            "root/home/me/Park/csg1.dat" },
        { "drive_c without dosdevices", "bare", "C:\\PARK\\DATA\\CSG1.DAT",
            "bare/drive_c/Park/Data/csg1.dat" },
        { "no such file", "pfx", "C:\\Games\\Park\\Data\\csg1.dat", nullptr },
        { "a file is no folder", "pfx", "C:\\Games\\Park\\Data\\csg1i.dat\\csg1.dat", nullptr },
        { "drive link leads nowhere", "pfx", "E:\\x.dat", nullptr },
        { "no such drive", "pfx", "G:\\x.dat", nullptr },
        { "no drive", "pfx", "Games\\Park\\Data\\csg1i.dat", nullptr },
        { "rooted without a drive", "pfx", "\\Games\\Park\\Data\\csg1i.dat", nullptr },
        { "drive-relative", "pfx", "C:Games\\Park\\Data\\csg1i.dat", nullptr },
        { "network share", "pfx", "\\\\server\\share\\csg1i.dat", nullptr },
        { "not a letter", "pfx", "1:\\Games", nullptr },
        { "empty", "pfx", "", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<fs::path> found
            = MapWindowsPath(dir.Path() / c.prefix, c.windowsPath, root);
        if (!c.found) {
            // The message is evaluated only when the check fails, which is when there is a value
            // to print.
            EXPECT_FALSE(found) << *found;
            continue;
        }
        // A failed ASSERT leaves the whole test, so the remaining cases of the table would not
        // run.
        ASSERT_TRUE(found);
        std::error_code ec;
        // Compares the files themselves, not the spelling, since a result may run through a
        // dosdevices link. With the error code, a path that does not exist gives false instead of
        // throwing.
        EXPECT_TRUE(fs::equivalent(*found, dir.Path() / c.found, ec)) << *found;
    }
}

// A home folder with ~/.wine, two Proton prefixes in a native Steam reached through both
// of its usual folders, and one in a Flatpak Steam.
struct Home {
    // Must stay the first member: home is initialised from it, and members are initialised in
    // declaration order. The prefix names below are relative to this folder.
    TempDir dir;
    fs::path home = dir.Path() / "home";
    const std::string wine = "home/.wine";
    const std::string proton1000 = "home/.local/share/Steam/steamapps/compatdata/1000/pfx";
    const std::string proton2000 = "home/.local/share/Steam/steamapps/compatdata/2000/pfx";
    const std::string flatpak
        = "home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/500/pfx";

    Home()
    {
        for (const std::string& pfx : { wine, proton1000, proton2000, flatpak })
            dir.Write(pfx + "/system.reg", kRegistryWithoutKey);
        fs::create_directories(home / ".local/share/Steam/steamapps/compatdata/3000"); // no pfx yet
        // Leads to home/.local/share/Steam, so both Proton prefixes can be reached by two routes.
        Link(home / ".steam/steam", "../.local/share/Steam");
    }

    // Replaces the prefix's whole registry with one that holds the key. The path is not escaped,
    // so it must contain no backslashes or quotes.
    void GiveKey(const std::string& pfx, const std::string& setupPath) const
    {
        dir.Write(pfx + "/system.reg", SystemReg("\"SetupPath\"=\"" + setupPath + "\"\n"));
    }

    WineEnvironment Env(const std::string& winePrefix = {}) const
    {
        // An empty name has to stay empty: joined to the folder it would become the temporary
        // folder's own path, and WINEPREFIX would count as set.
        return EnvAt(
            winePrefix.empty() ? std::string() : (dir.Path() / winePrefix).string(), home.string());
    }
};

TEST(WinePrefix, CandidatesAreWinePrefixOrTheUsualPlaces)
{
    Home h;
    const auto equivalent
        = [](const std::vector<fs::path>& got, const std::vector<fs::path>& want) {
              // Position matters as well as content, because the order of candidates decides which
              // prefix wins.
              if (got.size() != want.size())
                  return false;
              for (size_t i = 0; i < got.size(); ++i) {
                  std::error_code ec;
                  if (!fs::equivalent(got[i], want[i], ec))
                      return false;
              }
              return true;
          };
    const fs::path d = h.dir.Path();
    // Each Proton prefix is expected once despite the two routes to it, and app 3000 not at all,
    // as it has no pfx.
    EXPECT_TRUE(equivalent(CandidatePrefixes(h.Env()),
        { d / h.wine, d / h.proton1000, d / h.proton2000, d / h.flatpak }));
    // A set WINEPREFIX is the sole candidate and is returned as given, even though this folder
    // does not exist. That is also why the paths are compared directly here: equivalence would
    // fail on a missing folder.
    EXPECT_EQ(CandidatePrefixes(h.Env("elsewhere")), std::vector<fs::path> { d / "elsewhere" });
    EXPECT_TRUE(CandidatePrefixes({}).empty());
}

TEST(WinePrefix, TheFirstPrefixHoldingTheKeyIsChosen)
{
    using Where = const std::string Home::*;
    const struct {
        const char* name;
        // Pointers to members let the table name prefixes before any Home exists; each case then
        // applies them to its own.
        std::vector<Where> withKey;
        Where winePrefix; // null: WINEPREFIX unset
        Where chosen; // null: none
    } cases[] = {
        { "~/.wine before Proton", { &Home::proton1000, &Home::wine }, nullptr, &Home::wine },
        { "a Proton prefix", { &Home::proton2000 }, nullptr, &Home::proton2000 },
        { "Proton prefixes in app order", { &Home::proton2000, &Home::proton1000 }, nullptr,
            &Home::proton1000 },
        { "Flatpak Steam", { &Home::flatpak }, nullptr, &Home::flatpak },
        { "nowhere", {}, nullptr, nullptr },
        { "WINEPREFIX wins", { &Home::wine, &Home::proton2000 }, &Home::proton2000,
            &Home::proton2000 },
        { "WINEPREFIX without the key", { &Home::wine }, &Home::proton1000, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Home h;
        // The prefix's own name serves as its SetupPath, so the value read back tells which
        // registry it came from.
        for (const auto member : c.withKey)
            h.GiveKey(h.*member, h.*member);
        const std::optional<PrefixKey> found
            = FindPrefixWithKey(h.Env(c.winePrefix ? h.*c.winePrefix : ""), kGameKey);
        // Covers the case where ~/.wine has the key but WINEPREFIX names a prefix without it: the
        // search must not fall back to the usual places.
        if (!c.chosen) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        std::error_code ec;
        EXPECT_TRUE(fs::equivalent(found->Prefix, h.dir.Path() / (h.*c.chosen), ec))
            << found->Prefix;
        EXPECT_EQ(found->Key.Read("SetupPath").Text, h.*c.chosen);
    }
}

const std::vector<uint8_t> kIndexBytes(48, 0x11);

// A game installed in a 64-bit prefix named by WINEPREFIX: the installer's copy of the
// CD keeps upper-case names, and the graphics stay on the CD in drive D:.
struct Installed {
    TempDir dir;
    fs::path pfx = dir.Path() / "pfx";
    WineEnvironment env = EnvAt(pfx.string(), (dir.Path() / "home").string());

    Installed()
    {
        // One path ends in a backslash and the other does not, and the second has a lower-case
        // drive letter, so joining file names to both forms is covered.
        WriteRegistry(
            "\"SetupPath\"=\"C:\\\\Program Files\\\\Park\\\\\"\n\"Path\"=\"d:\\\\PARK\"\n");
        dir.Write("pfx/drive_c/Program Files/Park/DATA/CSG1I.DAT", kIndexBytes);
        Link(pfx / "dosdevices/c:", "../drive_c");
        dir.Write("cd/PARK/DATA/CSG1.DAT", std::vector<uint8_t> { 1, 2, 3 });
        // The host is given only an environment, with no substitute root, so this absolute target
        // must be the real temporary folder.
        Link(pfx / "dosdevices/d:", dir.Path() / "cd");
    }

    void WriteRegistry(const std::string& values) const
    {
        dir.Write("pfx/system.reg", SystemReg(values, true));
    }
};

TEST(WineGameHost, StartsUpFromTheGamesPrefix)
{
    // The expected problems also show the order of the checks: registry key, SetupPath, index
    // file, Path, graphics file. With no values at all, SetupPath is the one reported. The
    // registry preceded by a REGEDIT4 line does contain the key, yet counts as lacking it, because
    // the whole file is refused.
    const struct {
        const char* name;
        void (*change)(Installed&);
        LocateProblem problem;
    } cases[] = {
        { "installed", [](Installed&) {}, LocateProblem::None },
        { "found in a Proton prefix",
            [](Installed& g) {
                const fs::path proton
                    = g.dir.Path() / "home/.steam/steam/steamapps/compatdata/1000";
                fs::create_directories(proton);
                // The relative C: link moves along with drive_c, and the D: link is absolute, so
                // both still work after the move. WINEPREFIX must then be cleared, or the search
                // would stay on the old place.
                fs::rename(g.pfx, proton / "pfx");
                g.env.WinePrefix.clear();
            },
            LocateProblem::None },
        { "no key", [](Installed& g) { g.dir.Write("pfx/system.reg", kRegistryWithoutKey); },
            LocateProblem::RegistryKeyMissing },
        { "no system.reg", [](Installed& g) { fs::remove(g.pfx / "system.reg"); },
            LocateProblem::RegistryKeyMissing },
        { "system.reg is not a registry",
            [](Installed& g) { g.dir.Write("pfx/system.reg", "REGEDIT4\n" + SystemReg("")); },
            LocateProblem::RegistryKeyMissing },
        { "no WINEPREFIX folder",
            [](Installed& g) { g.env.WinePrefix = (g.dir.Path() / "none").string(); },
            LocateProblem::RegistryKeyMissing },
        { "values missing", [](Installed& g) { g.WriteRegistry(""); },
            LocateProblem::SetupPathMissing },
        { "SetupPath a number",
            [](Installed& g) { g.WriteRegistry("\"SetupPath\"=dword:00000001\n"); },
            LocateProblem::SetupPathNotString },
        { "no index file",
            [](Installed& g) { fs::remove(g.pfx / "drive_c/Program Files/Park/DATA/CSG1I.DAT"); },
            LocateProblem::IndexFileMissing },
        { "index file is a folder",
            [](Installed& g) {
                const fs::path index = g.pfx / "drive_c/Program Files/Park/DATA/CSG1I.DAT";
                // The file has to go first, since a folder cannot be created over it. The name is
                // then found but cannot be read, which is reported differently from a missing
                // file.
                fs::remove(index);
                fs::create_directory(index);
            },
            LocateProblem::IndexFileUnreadable },
        { "Path missing",
            [](Installed& g) {
                // SetupPath stays valid so that the index file is found and the check gets as far
                // as Path.
                g.WriteRegistry("\"SetupPath\"=\"C:\\\\Program Files\\\\Park\"\n");
            },
            LocateProblem::DataPathMissing },
        { "CD not mounted", [](Installed& g) { fs::remove_all(g.dir.Path() / "cd"); },
            LocateProblem::GraphicsFileMissing },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Installed game;
        c.change(game);
        // Built after the change, so that it sees the altered environment and folders.
        WineGameHost host(game.env);
        const GameFiles files = LocateGameFiles(host);
        EXPECT_EQ(files.Problem, c.problem) << ProblemMessage(files.Problem, files.ProblemDetail);
        EXPECT_EQ(files.FilesLoaded, c.problem == LocateProblem::None);
        if (c.problem == LocateProblem::None) {
            // The paths keep the registry's spelling plus fixed file names, not the case on disk:
            // "C:\Program Files\Park\" gets no second backslash, and "d:\PARK" gains one.
            EXPECT_EQ(files.IndexPath, "C:\\Program Files\\Park\\Data\\csg1i.dat");
            EXPECT_EQ(files.GraphicsPath, "d:\\PARK\\Data\\csg1.dat");
            EXPECT_EQ(files.IndexStream.Size(), kIndexBytes.size());
            uint8_t bytes[4] {};
            ASSERT_TRUE(files.GraphicsStream);
            // The buffer is one byte larger than the graphics file, so a read past the end must
            // return the 3 bytes there are.
            EXPECT_EQ(files.GraphicsStream->ReadAt(0, bytes), 3u);
        }
    }
}

} // namespace
