// Where players keep Wine prefixes: Steam's libraries, Lutris, Bottles, Heroic,
// PlayOnLinux and CrossOver, each laid out in a temporary home as the launcher lays it out.
#include <GameFiles.h>
#include <LauncherConfigs.h>
#include <SpecialFiles.h>
#include <SteamLibraries.h>
#include <TempDir.h>
#include <WineGameHost.h>
#include <WinePrefix.h>
#include <WineRegistry.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace gamedata;
using testsupport::Link;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

const std::string kRegistryWithoutKey
    = "WINE REGISTRY Version 2\n#arch=win32\n\n[Software\\\\Other] 1\n\"Path\"=\"C:\\\\\"\n";

// Names the key's last part in a comment, so that it is parsed, but has no such key.
const std::string kRegistryNamingTheKey = kRegistryWithoutKey
    + ";; RollerCoaster Tycoon Setup was here\n[Software\\\\RollerCoaster Tycoon Setups] 1\n";

std::string RegistryWithKey(const std::string& setupPath)
{
    return "WINE REGISTRY Version 2\n#arch=win32\n\n"
           "[Software\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setup] 1700000000\n"
           "\"SetupPath\"=\""
        + setupPath + "\"\n";
}

bool SameFolders(const std::vector<fs::path>& got, const std::vector<fs::path>& want)
{
    if (got.size() != want.size())
        return false;
    for (size_t i = 0; i < got.size(); ++i) {
        std::error_code ec;
        if (!fs::equivalent(got[i], want[i], ec))
            return false;
    }
    return true;
}

std::string Listing(const std::vector<fs::path>& paths, const fs::path& below)
{
    std::string text;
    for (const fs::path& path : paths)
        text += "\n  " + path.lexically_relative(below).string();
    return text;
}

// A home with every launcher's layout, XDG base folders moved out of the home, and a
// prefix (holding a registry without the game's key) wherever a launcher keeps one.
struct Launchers {
    TempDir dir;
    fs::path home = dir.Path() / "home";
    fs::path config = dir.Path() / "xdg-config";
    fs::path data = dir.Path() / "xdg-data";

    // The prefixes in the order they must be tried, below dir.
    std::vector<std::string> prefixes = {
        "home/.wine",
        "SecondDrive/SteamLibrary/steamapps/compatdata/285310/pfx", // the game's app first
        "xdg-data/Steam/steamapps/compatdata/1000/pfx",
        "SecondDrive/SteamLibrary/steamapps/compatdata/2000/pfx",
        "home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/500/pfx",
        "LutrisPrefixes/park",
        "home/Games/other",
        "home/Games/zeta",
        "xdg-data/bottles/bottles/Gaming",
        "home/.var/app/com.usebottles.bottles/data/bottles/bottles/Office",
        "HeroicPrefixes/abc",
        "HeroicProton/def/pfx",
        "home/Games/Heroic/Prefixes/Old",
        "home/Games/Heroic/Prefixes/default/Game1",
        "home/.PlayOnLinux/wineprefix/RCT",
        "home/.cxoffice/Bottle1",
    };

    Launchers()
    {
        for (const std::string& pfx : prefixes)
            dir.Write(pfx + "/system.reg", kRegistryWithoutKey);
        // Folders that are no prefix: no system.reg.
        fs::create_directories(home / "Games/empty/drive_c");
        fs::create_directories(data / "Steam/steamapps/compatdata/3000");
        fs::create_directories(home / ".cxoffice/installers");

        // Steam: ~/.steam/steam leads to the native Steam, which lists itself and a library
        // on a second drive; the Flatpak Steam lists nothing.
        Link(home / ".steam/steam", data / "Steam");
        dir.Write("xdg-data/Steam/steamapps/libraryfolders.vdf",
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + (data / "Steam").string()
                + "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"1\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n"
                  "\t\t\"path\"\t\t\""
                + (dir.Path() / "SecondDrive/SteamLibrary").string()
                + "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"285310\"\t\t\"1\"\n\t\t}\n\t}\n}\n");

        // Lutris: a game file in the old and one in the new folder; the second names a
        // folder in ~/Games, which is listed once.
        dir.Write("xdg-config/lutris/games/park-1.yml",
            "game:\n  exe: " + (dir.Path() / "LutrisPrefixes/park/drive_c/park.exe").string()
                + "\n  prefix: " + (dir.Path() / "LutrisPrefixes/park").string()
                + "\nname: Park\nwine:\n  version: lutris-7.2\n");
        dir.Write("xdg-data/lutris/games/other-2.yml", "game:\n  prefix: ~/Games/other\n");
        dir.Write("xdg-data/lutris/games/notes.txt", "game:\n  prefix: /elsewhere\n");

        // Heroic: a Wine prefix, and (in the Flatpak) a Proton prefix whose pfx holds the
        // registry.
        dir.Write("xdg-config/heroic/GamesConfig/abc.json",
            "{\"abc\":{\"winePrefix\":\"" + (dir.Path() / "HeroicPrefixes/abc").string()
                + "\",\"wineVersion\":{\"type\":\"wine\"}}}");
        dir.Write("home/.var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig/def.json",
            "{\"def\":{\"winePrefix\":\"" + (dir.Path() / "HeroicProton/def").string() + "\"}}");
    }

    WineEnvironment Env() const
    {
        WineEnvironment env;
        env.Home = home.string();
        env.ConfigHome = config.string();
        env.DataHome = data.string();
        return env;
    }

    std::vector<fs::path> Expected() const
    {
        std::vector<fs::path> paths;
        for (const std::string& pfx : prefixes)
            paths.push_back(dir.Path() / pfx);
        return paths;
    }
};

TEST(WineLaunchers, EveryLaunchersPrefixesInTheDocumentedOrder)
{
    Launchers l;
    const std::vector<fs::path> got = CandidatePrefixes(l.Env());
    EXPECT_TRUE(SameFolders(got, l.Expected()))
        << "got:" << Listing(got, l.dir.Path()) << "\nwant:" << Listing(l.Expected(), l.dir.Path());
}

TEST(WineLaunchers, XdgFoldersDefaultToTheHomes)
{
    TempDir dir;
    const fs::path home = dir.Path();
    dir.Write(".local/share/bottles/bottles/b/system.reg", kRegistryWithoutKey);
    dir.Write(".local/share/Steam/steamapps/compatdata/7/pfx/system.reg", kRegistryWithoutKey);
    dir.Write(".config/lutris/games/g.yml", "game:\n  prefix: " + (home / "lp").string() + "\n");
    dir.Write("lp/system.reg", kRegistryWithoutKey);
    WineEnvironment env;
    env.Home = home.string();
    EXPECT_TRUE(SameFolders(CandidatePrefixes(env),
        { home / ".local/share/Steam/steamapps/compatdata/7/pfx", home / "lp",
            home / ".local/share/bottles/bottles/b" }));
}

TEST(WineLaunchers, TheKeyIsFoundInWhicheverPrefixHoldsIt)
{
    const Launchers layout;
    for (size_t i = 0; i < layout.prefixes.size(); ++i) {
        SCOPED_TRACE(layout.prefixes[i]);
        Launchers l;
        // Decoys before it name the key in text but do not hold it.
        for (size_t j = 0; j < i; ++j)
            l.dir.Write(l.prefixes[j] + "/system.reg", kRegistryNamingTheKey);
        l.dir.Write(l.prefixes[i] + "/system.reg", RegistryWithKey(l.prefixes[i]));
        const std::optional<PrefixKey> found = FindPrefixWithKey(l.Env(), kGameRegistryKey);
        ASSERT_TRUE(found);
        std::error_code ec;
        EXPECT_TRUE(fs::equivalent(found->Prefix, l.dir.Path() / l.prefixes[i], ec))
            << found->Prefix;
        EXPECT_EQ(found->Key.Read("SetupPath").Text, l.prefixes[i]);
    }
}

// Broken launcher files are skipped, never fatal: the prefixes they would have named are
// not tried, everything else still is.
TEST(WineLaunchers, BrokenLauncherFilesAreSkipped)
{
    Launchers l;
    // Cut short: the second library is lost, the Steam folder itself is still a library.
    l.dir.Write("xdg-data/Steam/steamapps/libraryfolders.vdf",
        "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\""
            + (l.dir.Path() / "SecondDrive/SteamLibrary").string() + "\"\n\t\t\"apps\"\n\t\t{");
    l.dir.Write("xdg-config/lutris/games/park-1.yml", "game:\n  prefix: [unclosed\n  - : :\n");
    l.dir.Write("xdg-config/lutris/games/list.yml", "- game\n- prefix\n");
    l.dir.Write("xdg-config/heroic/GamesConfig/abc.json", "{\"abc\":{\"winePrefix\":\"/x\"");
    l.dir.Write("xdg-config/heroic/GamesConfig/number.json", "{\"n\":{\"winePrefix\":5}}");
    l.dir.Write("xdg-config/heroic/GamesConfig/list.json", "[1,2,3]");
    // A folder that cannot be listed (a root user lists it all the same).
    fs::create_directories(l.home / ".PlayOnLinux/wineprefix/Locked/inner");
    ::chmod((l.home / ".PlayOnLinux/wineprefix/Locked").c_str(), 0);

    std::vector<fs::path> want;
    for (const std::string& pfx : l.prefixes) {
        if (pfx.starts_with("SecondDrive/") || pfx == "LutrisPrefixes/park"
            || pfx == "HeroicPrefixes/abc")
            continue;
        want.push_back(l.dir.Path() / pfx);
    }
    const std::vector<fs::path> got = CandidatePrefixes(l.Env());
    ::chmod((l.home / ".PlayOnLinux/wineprefix/Locked").c_str(), 0700);
    EXPECT_TRUE(SameFolders(got, want))
        << "got:" << Listing(got, l.dir.Path()) << "\nwant:" << Listing(want, l.dir.Path());

    l.dir.Write("home/.cxoffice/Bottle1/system.reg", RegistryWithKey("crossover"));
    const std::optional<PrefixKey> found = FindPrefixWithKey(l.Env(), kGameRegistryKey);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Key.Read("SetupPath").Text, "crossover");
}

// A path with a NUL in it names no folder, though the file system, seeing only the part
// before the NUL, would find one there: Steam's, Lutris's and Heroic's files alike.
TEST(WineLaunchers, PathsHoldingANulAreSkipped)
{
    Launchers l;
    const std::string nul(1, '\0');
    l.dir.Write("xdg-data/Steam/steamapps/libraryfolders.vdf",
        "\"libraryfolders\" { \"1\" { \"path\" \""
            + (l.dir.Path() / "SecondDrive/SteamLibrary").string() + nul + "/x\" } }");
    // Found by fuzzing: NUL bytes inside a quoted scalar, and the same as an escape.
    l.dir.Write("xdg-config/lutris/games/park-1.yml",
        "game:\n  prefix: \"" + (l.dir.Path() / "LutrisPrefixes/park").string() + nul + nul
            + "\"\n");
    l.dir.Write("xdg-data/lutris/games/other-2.yml", "game:\n  prefix: \"~/Games/other\\0/x\"\n");
    l.dir.Write("xdg-config/heroic/GamesConfig/abc.json",
        "{\"abc\":{\"winePrefix\":\"" + (l.dir.Path() / "HeroicPrefixes/abc").string()
            + "\\u0000\"}}");

    std::vector<fs::path> want;
    for (const std::string& pfx : l.prefixes) {
        // home/Games/other is in ~/Games, and listed from there all the same.
        if (!pfx.starts_with("SecondDrive/") && pfx != "LutrisPrefixes/park"
            && pfx != "HeroicPrefixes/abc")
            want.push_back(l.dir.Path() / pfx);
    }
    const std::vector<fs::path> got = CandidatePrefixes(l.Env());
    EXPECT_TRUE(SameFolders(got, want))
        << "got:" << Listing(got, l.dir.Path()) << "\nwant:" << Listing(want, l.dir.Path());
    for (const fs::path& prefix : got)
        EXPECT_EQ(prefix.native().find('\0'), std::string::npos) << prefix;
}

// A named pipe, a device, a folder or a symlink loop where a launcher file or a registry
// should be is passed over at once.
TEST(WineLaunchers, NeverWaitsOnWhatIsNotAFile)
{
    TempDir special;
    const std::vector<testsupport::SpecialFile> files
        = testsupport::MakeSpecialFiles(special.Path());
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        Launchers l;
        const auto replace = [&](const std::string& relative) {
            const fs::path path = l.dir.Path() / relative;
            fs::create_directories(path.parent_path());
            fs::remove(path);
            fs::create_symlink(f.path, path);
        };
        replace("home/.wine/system.reg");
        replace("xdg-data/Steam/steamapps/libraryfolders.vdf");
        replace("xdg-config/lutris/games/park-1.yml");
        replace("xdg-config/heroic/GamesConfig/abc.json");
        l.dir.Write("home/.cxoffice/Bottle1/system.reg", RegistryWithKey("crossover"));
        std::optional<PrefixKey> found;
        EXPECT_TRUE(testsupport::FinishesWithin(
            std::chrono::seconds(1), [&] { found = FindPrefixWithKey(l.Env(), kGameRegistryKey); },
            files));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->Key.Read("SetupPath").Text, "crossover");
    }
}

TEST(WineLaunchers, TheProcessEnvironmentNamesTheFolders)
{
    const struct {
        const char* name;
        const char* value;
    } saved[] = { { "WINEPREFIX", std::getenv("WINEPREFIX") }, { "HOME", std::getenv("HOME") },
        { "XDG_CONFIG_HOME", std::getenv("XDG_CONFIG_HOME") },
        { "XDG_DATA_HOME", std::getenv("XDG_DATA_HOME") } };
    std::vector<std::pair<std::string, std::optional<std::string>>> restore;
    for (const auto& s : saved)
        restore.emplace_back(s.name, s.value ? std::optional<std::string>(s.value) : std::nullopt);

    ::unsetenv("WINEPREFIX");
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    const WineEnvironment env = ProcessWineEnvironment();
    for (const auto& [name, value] : restore) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    EXPECT_EQ(env.WinePrefix, "");
    EXPECT_EQ(env.Home, "/home/player");
    EXPECT_EQ(env.ConfigHome, "/cfg");
    EXPECT_EQ(env.DataHome, "");
}

// The Steam release keeps its files in RCTdeluxe_install, with the graphics as CSG1.1.
TEST(WineLaunchers, StartsUpFromTheSteamReleasesLayout)
{
    TempDir dir;
    const std::string game
        = "pfx/drive_c/Program Files (x86)/Steam/steamapps/common/RollerCoaster Tycoon Deluxe";
    dir.Write("pfx/system.reg",
        "WINE REGISTRY Version 2\n#arch=win32\n\n"
        "[Software\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setup] 1\n"
        "\"SetupPath\"=\"C:\\\\Program Files (x86)\\\\Steam\\\\steamapps\\\\common\\\\"
        "RollerCoaster Tycoon Deluxe\"\n"
        "\"Path\"=\"C:\\\\Program Files (x86)\\\\Steam\\\\steamapps\\\\common\\\\"
        "RollerCoaster Tycoon Deluxe\"\n");
    dir.Write(game + "/RCTdeluxe_install/Data/CSG1I.DAT", std::vector<uint8_t>(32, 1));
    dir.Write(game + "/RCTdeluxe_install/Data/CSG1.1", std::vector<uint8_t> { 9, 8, 7 });
    WineEnvironment env;
    env.WinePrefix = (dir.Path() / "pfx").string();
    WineGameHost host(env);
    const GameFiles files = LocateGameFiles(host);
    EXPECT_EQ(files.Problem, LocateProblem::None)
        << ProblemMessage(files.Problem, files.ProblemDetail);
    EXPECT_TRUE(files.FilesLoaded);
    EXPECT_TRUE(files.GraphicsPath.ends_with("\\RCTdeluxe_install\\Data\\csg1.1"))
        << files.GraphicsPath;
    EXPECT_EQ(files.IndexStream.Size(), 32u);
}

TEST(SteamLibraries, ReadsBothLayoutsAndRefusesBrokenText)
{
    using Folders = std::optional<std::vector<std::string>>;
    const struct {
        const char* name;
        const char* vdf;
        Folders folders;
    } cases[] = {
        { "today's layout",
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/me/.local/share/Steam\"\n"
            "\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"285310\"\t\t\"123\"\n\t\t}\n\t}\n"
            "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/games/SteamLibrary\"\n\t}\n}\n",
            Folders({ "/home/me/.local/share/Steam", "/mnt/games/SteamLibrary" }) },
        { "the old layout",
            "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
            "\t\"ContentStatsID\"\t\t\"-123\"\n\t\"1\"\t\t\"/mnt/old\"\n}\n",
            Folders({ "/mnt/old" }) },
        { "escapes, comments, bare tokens and CRLF",
            "// written by hand\r\nlibraryfolders\r\n{\r\n 0 { PATH \"/mnt/a \\\"b\\\" \\\\c\" "
            "}\r\n}",
            Folders({ "/mnt/a \"b\" \\c" }) },
        { "no libraries", "\"libraryfolders\" { }", Folders(std::vector<std::string> {}) },
        { "empty", "", Folders(std::vector<std::string> {}) },
        { "cut short in a block", "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/a\"",
            std::nullopt },
        { "cut short in a string", "\"libraryfolders\" { \"0\" { \"path\" \"/mnt/ga",
            std::nullopt },
        { "a key without a value", "\"libraryfolders\" { \"0\" }", std::nullopt },
        { "a brace too many", "\"libraryfolders\" { } }", std::nullopt },
        { "a block without a key", "{ }", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseSteamLibraryFolders(c.vdf), c.folders);
    }
    // Nesting deeper than any real file is refused rather than followed.
    std::string deep = "\"libraryfolders\" ";
    for (int i = 0; i < 100000; ++i)
        deep += "\"k\" { ";
    EXPECT_EQ(ParseSteamLibraryFolders(deep), std::nullopt);
}

TEST(LauncherConfigs, LauncherPathsAreAbsoluteOrBelowTheHome)
{
    using Path = std::optional<fs::path>;
    const fs::path home = "/home/me";
    const struct {
        std::string text;
        Path path;
    } cases[] = {
        { "/mnt/games/prefix", Path("/mnt/games/prefix") },
        { "~/Games/rct", Path("/home/me/Games/rct") },
        { "~/", Path("/home/me/") },
        { "~", Path("/home/me/") },
        // Found by fuzzing: the slashes after "~" once made the path "/Games/rct".
        { "~//Games/rct", Path("/home/me/Games/rct") },
        { "~///", Path("/home/me/") },
        { "Games/rct", std::nullopt },
        { "~other/Games", std::nullopt },
        { "", std::nullopt },
        { std::string("/home/me/Games/rct\0/x", 21), std::nullopt },
        { std::string("~/rct\0", 6), std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(LauncherPath(c.text, home), c.path);
    }
}

TEST(LauncherConfigs, LutrisAndHeroicFilesNameTheirPrefixes)
{
    EXPECT_EQ(ParseLutrisGamePrefix("game:\n  exe: /p/x.exe\n  prefix: /p\nname: x\n"), "/p");
    EXPECT_EQ(ParseLutrisGamePrefix("game:\n  prefix: \"/with space\"\n"), "/with space");
    for (const char* broken : { "", "game: 3\n", "game:\n  prefix:\n", "game:\n  prefix: [1, 2]\n",
             "game: {prefix: /x\n", "- a\n- b\n", "\t\tgame:\n:\n" }) {
        SCOPED_TRACE(broken);
        EXPECT_EQ(ParseLutrisGamePrefix(broken), std::nullopt);
    }

    EXPECT_EQ(ParseHeroicWinePrefixes("{\"b\":{\"winePrefix\":\"/b\"},\"a\":{\"winePrefix\":\"/a\","
                                      "\"wineVersion\":{\"type\":\"proton\"}},\"c\":{}}"),
        (std::vector<std::string> { "/a", "/b" }));
    for (const char* broken : { "", "{", "[]", "{\"a\":5}", "{\"a\":{\"winePrefix\":5}}",
             "{\"a\":{\"winePrefix\":\"\"}}", "{\"a\":{\"winePrefix\":\"/a\"}" }) {
        SCOPED_TRACE(broken);
        EXPECT_TRUE(ParseHeroicWinePrefixes(broken).empty());
    }
}

} // namespace
