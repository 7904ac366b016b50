// The game found in its releases' own folders when no registry holds its key: the Steam
// libraries, Heroic's GOG installations, the default folders inside every prefix and
// OpenRCT2's settings, each laid out in a temporary home as the program lays it out.
#include <GameFiles.h>
#include <GameFolders.h>
#include <GameInstallations.h>
#include <LauncherConfigs.h>
#include <SpecialFiles.h>
#include <TempDir.h>
#include <WineGameHost.h>
#include <WinePrefix.h>
#include <gtest/gtest.h>

using namespace gamedata;
using testsupport::Link;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

const std::string kRegistryWithoutKey
    = "WINE REGISTRY Version 2\n#arch=win64\n\n[Software\\\\Other] 1\n\"Path\"=\"C:\\\\\"\n";

const std::string kSteamGame = "steamapps/common/RollerCoaster Tycoon Deluxe";

fs::path Resolved(const fs::path& path)
{
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : resolved;
}

// A home with a place for the game in every source the search looks at, in the order the
// search takes them; the game itself is written into one or more of them by each test.
struct Home {
    TempDir dir;
    fs::path home = dir.Path() / "home";
    fs::path config = dir.Path() / "xdg-config";
    fs::path data = dir.Path() / "xdg-data";

    // The folders handed over, in order, below dir.
    std::vector<std::string> folders = {
        "xdg-data/Steam/" + kSteamGame, // the native Steam, reached through ~/.steam/steam
        "SecondDrive/SteamLibrary/" + kSteamGame, // a library its libraryfolders.vdf lists
        "home/.var/app/com.valvesoftware.Steam/.local/share/Steam/" + kSteamGame, // Flatpak
        "HeroicGames/RollerCoaster Tycoon Deluxe", // Heroic: the game's own entry first,
        "home/Games/Heroic/RCT Flatpak", // in both files,
        "HeroicGames/Other Game", // then the others
        "home/.wine/drive_c/GOG Games/RollerCoaster Tycoon Deluxe", // default folders, mapped
        "xdg-data/bottles/bottles/Games/drive_c/Program Files (x86)/GOG Galaxy/Games/"
        "RollerCoaster Tycoon Deluxe",
        "xdg-data/bottles/bottles/Games/drive_c/program files/hasbro interactive/"
        "rollercoaster tycoon",
        "OpenRCT2 data", // OpenRCT2's rct1_path
    };

    Home()
    {
        dir.Write("home/.wine/system.reg", kRegistryWithoutKey);
        dir.Write("xdg-data/bottles/bottles/Games/system.reg", kRegistryWithoutKey);
        for (const char* folder : { "home/.wine/drive_c/GOG Games/RollerCoaster Tycoon Deluxe",
                 "xdg-data/bottles/bottles/Games/drive_c/program files/hasbro "
                 "interactive/rollercoaster tycoon",
                 "xdg-data/bottles/bottles/Games/drive_c/Program Files (x86)/GOG Galaxy/Games/"
                 "RollerCoaster Tycoon Deluxe" })
            fs::create_directories(dir.Path() / folder);

        fs::create_directories(data / "Steam/steamapps");
        fs::create_directories(dir.Path() / "SecondDrive/SteamLibrary/steamapps");
        fs::create_directories(
            home / ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps");
        Link(home / ".steam/steam", data / "Steam");
        dir.Write("xdg-data/Steam/steamapps/libraryfolders.vdf",
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + (data / "Steam").string()
                + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\""
                + (dir.Path() / "SecondDrive/SteamLibrary").string()
                + "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"285310\"\t\t\"1\"\n\t\t}\n\t}\n}\n");

        // As Heroic writes it: one entry per GOG game, the game's own not first.
        dir.Write("xdg-config/heroic/gog_store/installed.json",
            "{\n  \"installed\": [\n    {\n      \"platform\": \"windows\",\n"
            "      \"executable\": \"\",\n      \"install_path\": \""
                + (dir.Path() / "HeroicGames/Other Game").string()
                + "\",\n      \"install_size\": \"1.2 GiB\",\n      \"is_dlc\": false,\n"
                  "      \"version\": \"1.0\",\n      \"appName\": \"1111111111\",\n"
                  "      \"installedWithDLCs\": false,\n      \"language\": \"en-US\"\n    },\n"
                  "    {\n      \"install_path\": \"relative/is/passed/over\",\n"
                  "      \"appName\": \"2222222222\"\n    },\n"
                  "    {\n      \"platform\": \"windows\",\n      \"install_path\": \""
                + (dir.Path() / "HeroicGames/RollerCoaster Tycoon Deluxe").string()
                + "\",\n      \"appName\": \"1207658945\"\n    }\n  ]\n}\n");
        dir.Write("home/.var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/"
                  "installed.json",
            "{\"installed\":[{\"appName\":\"1207658945\",\"install_path\":\"~/Games/Heroic/RCT "
            "Flatpak\"}]}");

        dir.Write("xdg-config/OpenRCT2/config.ini",
            "[general]\nallow_loading_with_incorrect_checksum = true\nrct1_path = \""
                + (dir.Path() / "OpenRCT2 data").string() + "\"\nrct2_path = \"\"\n");
    }

    WineEnvironment Env() const
    {
        WineEnvironment env;
        env.Home = home.string();
        env.ConfigHome = config.string();
        env.DataHome = data.string();
        return env;
    }

    // Writes a copy of the game (its own layout) with an index of `records` records.
    void WriteGame(const std::string& folder, size_t records) const
    {
        dir.Write(folder + "/Data/csg1i.dat", std::vector<uint8_t>(16 * records, 1));
        dir.Write(folder + "/Data/csg1.dat", std::vector<uint8_t> { 1, 2, 3 });
    }

    std::vector<fs::path> Handed() const
    {
        std::vector<fs::path> handed;
        ForEachWineGameFolder(Env(), [&](const fs::path& folder) {
            handed.push_back(folder);
            return false;
        });
        return handed;
    }

    GameFiles Locate() const
    {
        WineGameHost host(Env());
        return LocateGameFiles(host);
    }
};

std::string Listing(const std::vector<fs::path>& paths, const fs::path& below)
{
    std::string text;
    for (const fs::path& path : paths)
        text += "\n  " + Resolved(path).lexically_relative(Resolved(below)).string();
    return text;
}

bool SameFolders(const std::vector<fs::path>& got, const std::vector<fs::path>& want)
{
    if (got.size() != want.size())
        return false;
    for (size_t i = 0; i < got.size(); ++i) {
        if (Resolved(got[i]) != Resolved(want[i]))
            return false;
    }
    return true;
}

TEST(WineGameFolders, EverySourceInTheDocumentedOrder)
{
    const Home h;
    std::vector<fs::path> want;
    for (const std::string& folder : h.folders)
        want.push_back(h.dir.Path() / folder);
    const std::vector<fs::path> got = h.Handed();
    EXPECT_TRUE(SameFolders(got, want))
        << "got:" << Listing(got, h.dir.Path()) << "\nwant:" << Listing(want, h.dir.Path());
}

TEST(WineGameFolders, TheGameIsFoundInWhicheverFolderHoldsIt)
{
    const Home layout;
    for (size_t i = 0; i < layout.folders.size(); ++i) {
        SCOPED_TRACE(layout.folders[i]);
        Home h;
        h.WriteGame(h.folders[i], i + 1);
        const GameFiles files = h.Locate();
        EXPECT_EQ(files.Problem, LocateProblem::None)
            << ProblemMessage(files.Problem, files.ProblemDetail);
        ASSERT_TRUE(files.FilesLoaded);
        EXPECT_EQ(files.IndexStream.Size(), 16 * (i + 1));
        EXPECT_EQ(Resolved(files.IndexHostPath),
            Resolved(h.dir.Path() / h.folders[i] / "Data/csg1i.dat"));
    }
}

// The Steam release before it was ever started: no Proton prefix, no key anywhere; its
// top-level Data has no index beside the complete RCTdeluxe_install/Data.
TEST(WineGameFolders, TheSteamReleaseWithoutAProtonPrefix)
{
    Home h;
    const std::string game = "SecondDrive/SteamLibrary/" + kSteamGame;
    h.dir.Write(game + "/Data/CSG1.DAT", std::vector<uint8_t> { 9 });
    h.dir.Write(game + "/Data/Scenarios.txt", "x");
    h.dir.Write(game + "/RCTdeluxe_install/Data/CSG1I.DAT", std::vector<uint8_t>(64, 1));
    h.dir.Write(game + "/RCTdeluxe_install/Data/CSG1.1", std::vector<uint8_t> { 1, 2, 3 });
    const GameFiles files = h.Locate();
    ASSERT_TRUE(files.FilesLoaded) << ProblemMessage(files.Problem, files.ProblemDetail);
    EXPECT_EQ(files.IndexStream.Size(), 64u);
    EXPECT_TRUE(files.GraphicsPath.ends_with("/RCTdeluxe_install/Data/CSG1.1"))
        << files.GraphicsPath;
}

TEST(WineGameFolders, TheKeyBeatsAnyFolder)
{
    Home h;
    h.WriteGame(h.folders[0], 1);
    h.dir.Write("home/.wine/system.reg",
        "WINE REGISTRY Version 2\n#arch=win32\n\n"
        "[Software\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setup] 1\n"
        "\"SetupPath\"=\"C:\\\\Keyed\"\n\"Path\"=\"C:\\\\Keyed\"\n");
    h.WriteGame("home/.wine/drive_c/Keyed", 5);
    const GameFiles files = h.Locate();
    ASSERT_TRUE(files.FilesLoaded);
    EXPECT_EQ(files.IndexPath, "C:\\Keyed\\Data\\csg1i.dat");
    EXPECT_EQ(files.IndexStream.Size(), 80u);

    // A key whose files are missing is reported as today, not passed over for a folder.
    fs::remove_all(h.dir.Path() / "home/.wine/drive_c/Keyed");
    EXPECT_EQ(h.Locate().Problem, LocateProblem::IndexFileMissing);
}

// Broken copies (a file missing, a file that is a folder, an empty index folder, a Data
// that is a file) come first; the good copy last of all is found all the same.
TEST(WineGameFolders, ABrokenCandidateDoesNotHideALaterOne)
{
    Home h;
    h.dir.Write(h.folders[0] + "/Data/csg1i.dat", std::vector<uint8_t>(16, 1));
    h.WriteGame(h.folders[1], 1);
    fs::remove(h.dir.Path() / h.folders[1] / "Data/csg1.dat");
    fs::create_directories(h.dir.Path() / h.folders[1] / "Data/csg1.dat");
    h.dir.Write(h.folders[2] + "/Data", "not a folder");
    h.WriteGame(h.folders[3], 1);
    fs::remove(h.dir.Path() / h.folders[3] / "Data/csg1i.dat");
    fs::create_directories(h.dir.Path() / h.folders[3] / "Data/csg1i.dat");
    h.WriteGame(h.folders.back(), 3);
    const GameFiles files = h.Locate();
    ASSERT_TRUE(files.FilesLoaded) << ProblemMessage(files.Problem, files.ProblemDetail);
    EXPECT_EQ(files.IndexStream.Size(), 48u);
}

// Every installation, not only the first, each named by where it was found; folders the
// search hands over that hold no game are left out, and a folder reached twice is listed
// once.
TEST(WineGameFolders, EveryInstallationAndWhereItWasFound)
{
    Home h;
    h.dir.Write("home/.wine/system.reg",
        "WINE REGISTRY Version 2\n#arch=win32\n\n"
        "[Software\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setup] 1\n"
        "\"SetupPath\"=\"C:\\\\Keyed\"\n\"Path\"=\"C:\\\\Keyed\"\n");
    h.WriteGame("home/.wine/drive_c/Keyed", 1);
    for (const size_t i : { 1, 3, 6, 9 })
        h.WriteGame(h.folders[i], 1);
    h.dir.Write(h.folders[7] + "/Data/csg1i.dat", std::vector<uint8_t>(16, 1)); // index only
    const std::vector<GameInstallation> found = FindGameInstallations(h.Env());
    std::vector<std::pair<fs::path, std::string>> got;
    for (const GameInstallation& install : found)
        got.emplace_back(Resolved(install.Folder), install.FoundBy);
    const std::vector<std::pair<fs::path, std::string>> want = {
        { Resolved(h.home / ".wine/drive_c/Keyed"), "Registry key in Wine prefix ~/.wine" },
        { Resolved(h.dir.Path() / h.folders[1]),
            "Steam library on " + (h.dir.Path() / "SecondDrive/SteamLibrary").string() },
        { Resolved(h.dir.Path() / h.folders[3]), "GOG via Heroic" },
        { Resolved(h.dir.Path() / h.folders[6]), "Wine prefix ~/.wine" },
        { Resolved(h.dir.Path() / h.folders[9]), "OpenRCT2's rct1_path" },
    };
    EXPECT_EQ(got, want);
}

TEST(WineGameFolders, NothingAnywhereGivesTheKeysMessage)
{
    const Home h;
    const GameFiles files = h.Locate();
    EXPECT_EQ(files.Problem, LocateProblem::RegistryKeyMissing);
    EXPECT_EQ(ProblemMessage(files.Problem),
        "Could not find RollerCoaster Tycoon \"Setup\" in registry - cannot load graphics files.");
    WineEnvironment empty;
    WineGameHost host(empty);
    EXPECT_EQ(LocateGameFiles(host).Problem, LocateProblem::RegistryKeyMissing);
}

// WINEPREFIX names the one prefix the game is in: only its default folders are looked
// into, not the Steam libraries or any launcher's.
TEST(WineGameFolders, WithWinePrefixOnlyItsDefaultFolders)
{
    Home h;
    h.WriteGame(h.folders[0], 1);
    WineEnvironment env = h.Env();
    env.WinePrefix = (h.dir.Path() / "xdg-data/bottles/bottles/Games").string();
    {
        WineGameHost host(env);
        EXPECT_EQ(LocateGameFiles(host).Problem, LocateProblem::RegistryKeyMissing);
    }
    h.WriteGame("xdg-data/bottles/bottles/Games/drive_c/Program Files (x86)/GOG Galaxy/Games/"
                "RollerCoaster Tycoon Deluxe",
        2);
    WineGameHost host(env);
    const GameFiles files = LocateGameFiles(host);
    ASSERT_TRUE(files.FilesLoaded);
    EXPECT_EQ(files.IndexStream.Size(), 32u);
}

// A compatibility tool runs OpenRCT2 on a tree of links to the release's own folders: the
// links to folders are followed; the files are the release's regular files.
TEST(WineGameFolders, OpenRct2sFolderMayBeATreeOfLinks)
{
    Home h;
    h.WriteGame("Release", 4);
    fs::create_directories(h.dir.Path() / "OpenRCT2 data");
    Link(h.dir.Path() / "OpenRCT2 data/Data", h.dir.Path() / "Release/Data");
    const GameFiles files = h.Locate();
    ASSERT_TRUE(files.FilesLoaded) << ProblemMessage(files.Problem, files.ProblemDetail);
    EXPECT_EQ(files.IndexStream.Size(), 64u);
}

// Paths that mean nothing, and settings files that are broken, are passed over.
TEST(WineGameFolders, BrokenSettingsAndPathsArePassedOver)
{
    const struct {
        const char* name;
        std::string installed; // Heroic's installed.json
        std::string config; // OpenRCT2's config.ini
    } cases[] = {
        { "relative paths",
            "{\"installed\":[{\"appName\":\"1207658945\",\"install_path\":\"HeroicGames/x\"}]}",
            "[general]\nrct1_path = \"OpenRCT2 data\"\n" },
        { "empty paths", "{\"installed\":[{\"appName\":\"1207658945\",\"install_path\":\"\"}]}",
            "[general]\nrct1_path = \"\"\n" },
        { "a loop of links",
            "{\"installed\":[{\"appName\":\"1207658945\",\"install_path\":\"LOOP\"}]}",
            "[general]\nrct1_path = \"LOOP\"\n" },
        { "cut short", "{\"installed\":[{\"appName\":\"1207658945\",\"install_path\":\"GAME",
            "[general]\nrct1_path = \"GAME" },
        { "binary", std::string("{\"installed\":\0\x01\x02", 16),
            std::string("[general]\0\xff", 11) },
        { "the wrong types",
            "{\"installed\":{\"appName\":\"1207658945\",\"install_path\":\"GAME\"}}",
            "rct1_path = \"GAME\"\n" },
        { "larger than a settings file can be",
            "{\"installed\":[{\"appName\":\"1207658945\",\"install_path\":\"GAME\"}],\"pad\":\""
                + std::string(kMaxLauncherFileSize, ' ') + "\"}",
            "[general]\nrct1_path = \"GAME\"\n;" + std::string(kMaxLauncherFileSize, ' ') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Home h;
        const auto fill = [&](std::string text) {
            for (const auto& [name, path] :
                { std::pair { "LOOP", (h.dir.Path() / "loop").string() },
                    std::pair { "GAME", (h.dir.Path() / "Game").string() } }) {
                for (size_t at; (at = text.find(name)) != std::string::npos;)
                    text.replace(at, std::string_view(name).size(), path);
            }
            return text;
        };
        Link(h.dir.Path() / "loop", h.dir.Path() / "loop2");
        Link(h.dir.Path() / "loop2", h.dir.Path() / "loop");
        h.WriteGame("Game", 1);
        h.WriteGame("HeroicGames/x", 1);
        h.WriteGame("home/OpenRCT2 data", 1); // relative to the home would find this
        fs::remove_all(h.dir.Path() / "home/.var/app/com.heroicgameslauncher.hgl");
        h.dir.Write("xdg-config/heroic/gog_store/installed.json", fill(c.installed));
        h.dir.Write("xdg-config/OpenRCT2/config.ini", fill(c.config));
        EXPECT_EQ(h.Locate().Problem, LocateProblem::RegistryKeyMissing);
    }
}

// A named pipe, a device, a folder or a symlink loop where a settings file should be is
// passed over at once.
TEST(WineGameFolders, NeverWaitsOnWhatIsNotAFile)
{
    TempDir special;
    const std::vector<testsupport::SpecialFile> files
        = testsupport::MakeSpecialFiles(special.Path());
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        Home h;
        for (const char* file :
            { "xdg-config/heroic/gog_store/installed.json", "xdg-config/OpenRCT2/config.ini",
                "xdg-data/Steam/steamapps/libraryfolders.vdf" }) {
            fs::remove(h.dir.Path() / file);
            fs::create_symlink(f.path, h.dir.Path() / file);
        }
        h.WriteGame(h.folders[2], 2);
        GameFiles located;
        EXPECT_TRUE(testsupport::FinishesWithin(
            std::chrono::seconds(1), [&] { located = h.Locate(); }, files));
        ASSERT_TRUE(located.FilesLoaded);
        EXPECT_EQ(located.IndexStream.Size(), 32u);
    }
}

TEST(LauncherConfigs, HeroicsGogInstallations)
{
    const std::vector<HeroicGogInstall> installs = ParseHeroicGogInstalls(
        "{\"installed\":[{\"appName\":\"1\",\"install_path\":\"/a\"},{\"appName\":2,"
        "\"install_path\":\"/"
        "b\"},{\"appName\":\"3\"},5,{\"appName\":\"4\",\"install_path\":\"\"}]}");
    ASSERT_EQ(installs.size(), 2u);
    EXPECT_EQ(installs[0].AppName, "1");
    EXPECT_EQ(installs[0].InstallPath, "/a");
    EXPECT_EQ(installs[1].AppName, "4");
    EXPECT_EQ(installs[1].InstallPath, "");
    for (const char* broken : { "", "[]", "{\"installed\":5}", "{\"installed\":[", "{}" }) {
        SCOPED_TRACE(broken);
        EXPECT_TRUE(ParseHeroicGogInstalls(broken).empty());
    }
}

} // namespace
