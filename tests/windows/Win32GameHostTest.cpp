// The Windows host and graphics file, and the tests' temporary folders, against the real
// Win32 API (on Windows or under Wine).
//
// The Win32Registry, Win32FindFile, Win32GraphicsFile and Win32TempFolder cases make their
// own state. The GameKey cases each expect the game's registry key in a given state, which
// run-wine-tests.sh sets with reg.exe before it runs the case of that name; the folder
// names below must match the ones that script writes.

#include <FakeGameHost.h>
#include <GameFiles.h>
#include <GameFolders.h>
#include <HostFiles.h>
#include <TempDir.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <system_error>
#include <windows.h>
// After windows.h:
#include <shlobj.h>

namespace gamedata {

// Names in failure messages rather than byte dumps.
void PrintTo(RegistryValueKind kind, std::ostream* out)
{
    *out << (kind == RegistryValueKind::String   ? "String"
            : kind == RegistryValueKind::Missing ? "Missing"
                                                 : "NotString");
}

void PrintTo(LocateProblem problem, std::ostream* out)
{
    *out << static_cast<int>(problem) << " (" << ProblemMessage(problem) << ")";
}

} // namespace gamedata

using namespace gamedata;
using testsupport::TempDir;

namespace {

// "C:\Spriteglass Test\Setup Ünï\" (with the trailing backslash, REG_SZ) and
// "C:\Spriteglass Test\Data" (without it, REG_EXPAND_SZ).
const std::string kSetupFolder = "C:\\Spriteglass Test\\Setup \xC3\x9Cn\xC3\xAF\\";
const std::string kDataFolder = "C:\\Spriteglass Test\\Data";

std::filesystem::path FromUtf8(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string ToUtf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file) << ToUtf8(path);
}

const std::vector<uint8_t> kIndexBytes = Pattern(48, 1); // three records
const std::vector<uint8_t> kGraphicsBytes = Pattern(300, 9);

// The game's files in the folders the registry values name; the GameKey cases that need
// them write them first.
void WriteGameFiles()
{
    WriteBytes(FromUtf8(kSetupFolder + "Data\\csg1i.dat"), kIndexBytes);
    WriteBytes(FromUtf8(kDataFolder + "\\Data\\csg1.dat"), kGraphicsBytes);
}

bool GameKeyExistsIn32BitView()
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE,
            L"Software\\Fish Technology Group\\RollerCoaster Tycoon Setup", 0,
            KEY_READ | KEY_WOW64_32KEY, &key)
        != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

// --- The game's key, in the states the test script sets --------------------------------

// Each case runs only when the script says it has set that case's state (it names the case
// in SPRITEGLASS_REGISTRY_STATE), so a run on a machine where the game is installed, or
// one without the script, skips them rather than failing or writing into C:\.
class GameKey : public testing::Test {
protected:
    void SetUp() override
    {
        const char* state = std::getenv("SPRITEGLASS_REGISTRY_STATE");
        const char* name = testing::UnitTest::GetInstance()->current_test_info()->name();
        if (!state || std::string_view(state) != name)
            GTEST_SKIP() << "needs the registry state that run-wine-tests.sh sets for " << name;
    }
};

TEST_F(GameKey, Installed)
{
    WriteGameFiles();
    const auto host = CreatePlatformGameHost();
    {
        const auto key = host->OpenMachineKey(kGameRegistryKey);
        ASSERT_TRUE(key) << "the key is in the 32-bit view";
        const struct {
            const char* name;
            RegistryValueKind kind;
            std::string text;
        } values[] = {
            // The 64-bit view holds other folders under the same names: these come only
            // from the 32-bit view.
            { "SetupPath", RegistryValueKind::String, kSetupFolder },
            { "Path", RegistryValueKind::String, kDataFolder }, // REG_EXPAND_SZ
            { "Unexpanded", RegistryValueKind::String, "%SystemRoot%\\Park" }, // REG_EXPAND_SZ
            { "Version", RegistryValueKind::NotString, "" }, // REG_DWORD
            { "Missing", RegistryValueKind::Missing, "" },
        };
        for (const auto& value : values) {
            SCOPED_TRACE(value.name);
            const RegistryValue read = key->ReadString(value.name);
            EXPECT_EQ(read.Kind, value.kind);
            EXPECT_EQ(read.Text, value.text);
        }
    }

    const GameFiles files = LocateGameFiles(*host);
    EXPECT_EQ(files.Problem, LocateProblem::None)
        << ProblemMessage(files.Problem, files.ProblemDetail);
    ASSERT_TRUE(files.FilesLoaded);
    EXPECT_EQ(files.IndexPath, kSetupFolder + "Data\\csg1i.dat");
    EXPECT_EQ(files.GraphicsPath, kDataFolder + "\\Data\\csg1.dat");
    EXPECT_EQ(
        std::vector<uint8_t>(files.IndexStream.Bytes().begin(), files.IndexStream.Bytes().end()),
        kIndexBytes);
    std::vector<uint8_t> graphics(kGraphicsBytes.size() + 10);
    EXPECT_EQ(files.GraphicsStream->ReadAt(0, graphics), kGraphicsBytes.size());
    graphics.resize(kGraphicsBytes.size());
    EXPECT_EQ(graphics, kGraphicsBytes);
}

// The state a 64-bit build that forgets the 32-bit view would see as "installed".
TEST_F(GameKey, OnlyIn64BitView)
{
    WriteGameFiles();
    const auto host = CreatePlatformGameHost();
    EXPECT_FALSE(host->OpenMachineKey(kGameRegistryKey));
    EXPECT_EQ(LocateGameFiles(*host).Problem, LocateProblem::RegistryKeyMissing);
}

TEST_F(GameKey, NoKey)
{
    const auto host = CreatePlatformGameHost();
    const GameFiles files = LocateGameFiles(*host);
    EXPECT_EQ(files.Problem, LocateProblem::RegistryKeyMissing);
    EXPECT_FALSE(GameKeyExistsIn32BitView()) << "looking for the key must not create it";
}

TEST_F(GameKey, NoValues)
{
    const auto host = CreatePlatformGameHost();
    const GameFiles files = LocateGameFiles(*host);
    EXPECT_EQ(files.Problem, LocateProblem::SetupPathMissing);
    EXPECT_TRUE(files.IndexPath.empty());
}

TEST_F(GameKey, SetupPathIsDword)
{
    const auto host = CreatePlatformGameHost();
    EXPECT_EQ(LocateGameFiles(*host).Problem, LocateProblem::SetupPathNotString);
}

TEST_F(GameKey, NoDataPath)
{
    WriteGameFiles();
    const auto host = CreatePlatformGameHost();
    const GameFiles files = LocateGameFiles(*host);
    EXPECT_EQ(files.Problem, LocateProblem::DataPathMissing);
    EXPECT_EQ(files.IndexStream.Size(), kIndexBytes.size());
    EXPECT_FALSE(files.FilesLoaded);
}

// --- The releases' folders, when no registry holds the game's key ----------------------

// As GameKey, each case expects the registry state run-wine-tests.sh sets for it: GOG
// Galaxy's and Steam's values as those programs write them, naming folders below
// kFoldersRoot. The case writes the game's files into those folders (and into the default
// folders and the Documents folder) and removes them again; it refuses to touch a folder
// that was there before it.
const std::string kFoldersRoot = "C:\\Spriteglass Test\\Folders";

class GameFolders : public GameKey {
protected:
    void TearDown() override
    {
        for (const std::filesystem::path& folder : m_made) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    // Takes `folder` for this case: it must not exist yet, and goes at the end.
    bool Claim(const std::filesystem::path& folder)
    {
        if (std::filesystem::exists(folder))
            return false;
        m_made.push_back(folder);
        return true;
    }

    // A copy of the game in `root`: its own layout, or the Steam release's (a Data holding
    // graphics but no index, beside RCTdeluxe_install\Data with both), with an index of
    // `records` records so that the case sees which copy was taken.
    static void WriteGame(
        const std::filesystem::path& root, size_t records, bool steamLayout = false)
    {
        const std::vector<uint8_t> index(16 * records, 0x33);
        if (steamLayout) {
            WriteBytes(root / "Data" / "CSG1.DAT", kGraphicsBytes);
            WriteBytes(root / "RCTdeluxe_install" / "Data" / "CSG1I.DAT", index);
            WriteBytes(root / "RCTdeluxe_install" / "Data" / "CSG1.1", kGraphicsBytes);
        } else {
            WriteBytes(root / "Data" / "csg1i.dat", index);
            WriteBytes(root / "Data" / "csg1.dat", kGraphicsBytes);
        }
    }

    // A copy that cannot be read: its index is a folder.
    static void WriteBrokenGame(const std::filesystem::path& root)
    {
        std::filesystem::create_directories(root / "Data" / "csg1i.dat");
        WriteBytes(root / "Data" / "csg1.dat", kGraphicsBytes);
    }

    static GameFiles Locate()
    {
        const auto host = CreatePlatformGameHost();
        return LocateGameFiles(*host);
    }

    static std::filesystem::path Folder(const std::string& below)
    {
        return FromUtf8(kFoldersRoot + "\\" + below);
    }

    static std::filesystem::path EnvironmentFolder(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? FromUtf8(value) : std::filesystem::path();
    }

    std::vector<std::filesystem::path> m_made;
};

#define CLAIM(folder)                                                                              \
    do {                                                                                           \
        if (!Claim(folder))                                                                        \
            GTEST_SKIP() << ToUtf8(folder) << " exists already: not a throw-away prefix";          \
    } while (false)

// The key as the game's installer wrote it, and GOG Galaxy's folder for a copy: the key's
// files are taken.
TEST_F(GameFolders, TheKeyBeatsAnyFolder)
{
    CLAIM(FromUtf8(kFoldersRoot));
    WriteGameFiles();
    WriteGame(Folder("GOG Deluxe"), 9);
    const GameFiles files = Locate();
    ASSERT_TRUE(files.FilesLoaded) << ProblemMessage(files.Problem, files.ProblemDetail);
    EXPECT_EQ(files.IndexPath, kSetupFolder + "Data\\csg1i.dat");
    EXPECT_EQ(files.IndexStream.Size(), kIndexBytes.size());
}

// No key; GOG Galaxy's folder holds a broken copy, Steam's own library another; the Steam
// release in the second library its libraryfolders.vdf lists is found.
TEST_F(GameFolders, GogThenSteamLibraries)
{
    CLAIM(FromUtf8(kFoldersRoot));
    WriteBrokenGame(Folder("GOG Deluxe"));
    WriteBrokenGame(Folder("Steam\\steamapps\\common\\RollerCoaster Tycoon Deluxe"));
    std::filesystem::create_directories(Folder("Other Library\\steamapps"));
    WriteGame(Folder("Steam Library\\steamapps\\common\\RollerCoaster Tycoon Deluxe"), 6, true);
    // As Steam writes it: its own folder first, backslashes escaped.
    const std::string vdf
        = "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"C:\\\\Spriteglass "
          "Test\\\\Folders\\\\Steam\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"1\"\n"
          "\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"C:\\\\Spriteglass "
          "Test\\\\Folders\\\\Other Library\"\n\t}\n\t\"2\"\n\t{\n\t\t\"path\"\t\t\"C:\\\\"
          "Spriteglass Test\\\\Folders\\\\Steam Library\"\n\t\t\"apps\"\n\t\t{\n\t\t\t"
          "\"285310\"\t\t\"1\"\n\t\t}\n\t}\n}\n";
    WriteBytes(Folder("Steam\\steamapps\\libraryfolders.vdf"),
        std::vector<uint8_t>(vdf.begin(), vdf.end()));
    const GameFiles files = Locate();
    ASSERT_TRUE(files.FilesLoaded) << ProblemMessage(files.Problem, files.ProblemDetail);
    EXPECT_EQ(files.IndexStream.Size(), 6u * 16);
    EXPECT_EQ(files.GraphicsHostPath,
        Folder("Steam Library\\steamapps\\common\\RollerCoaster Tycoon Deluxe\\RCTdeluxe_install"
               "\\Data\\csg1.1")); // Windows matches the name; the path keeps it as asked
    EXPECT_EQ(files.GraphicsPath, Utf8Path(files.GraphicsHostPath));

    // GOG Galaxy's copy, once it is whole, comes first.
    std::filesystem::remove_all(Folder("GOG Deluxe"));
    WriteGame(Folder("GOG Deluxe"), 2);
    EXPECT_EQ(Locate().IndexStream.Size(), 2u * 16);
}

// A library whose path holds a NUL is passed over: cut there, it would name another folder,
// here the one that holds the game.
TEST_F(GameFolders, SteamLibraryHoldingANulIsSkipped)
{
    CLAIM(FromUtf8(kFoldersRoot));
    std::filesystem::create_directories(Folder("Steam\\steamapps"));
    WriteGame(Folder("Steam Library\\steamapps\\common\\RollerCoaster Tycoon Deluxe"), 6, true);
    std::string vdf = "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"C:\\\\Spriteglass "
                      "Test\\\\Folders\\\\Steam Library";
    vdf += '\0';
    vdf += "junk\"\n\t}\n}\n";
    WriteBytes(Folder("Steam\\steamapps\\libraryfolders.vdf"),
        std::vector<uint8_t>(vdf.begin(), vdf.end()));
    EXPECT_FALSE(Locate().FilesLoaded);
}

// Steam's folder from its installer's key when the user's is missing; the folder itself is
// a library even without a libraryfolders.vdf.
TEST_F(GameFolders, SteamsInstallPath)
{
    CLAIM(FromUtf8(kFoldersRoot));
    WriteGame(Folder("Steam\\steamapps\\common\\RollerCoaster Tycoon Deluxe"), 3);
    const GameFiles files = Locate();
    ASSERT_TRUE(files.FilesLoaded) << ProblemMessage(files.Problem, files.ProblemDetail);
    EXPECT_EQ(files.IndexStream.Size(), 3u * 16);
}

// No registry value at all: the releases' default folders, a broken copy in the first, the
// game in the last.
TEST_F(GameFolders, DefaultFolders)
{
    const std::filesystem::path programFiles = EnvironmentFolder("ProgramFiles");
    const std::filesystem::path programFilesX86 = EnvironmentFolder("ProgramFiles(x86)");
    ASSERT_FALSE(programFiles.empty());
    ASSERT_FALSE(programFilesX86.empty());
    CLAIM(FromUtf8("C:\\GOG Games"));
    CLAIM(programFilesX86 / "GOG Galaxy");
    CLAIM(programFilesX86 / "Hasbro Interactive");
    CLAIM(programFiles / "Hasbro Interactive");
    WriteBrokenGame(FromUtf8("C:\\GOG Games\\RollerCoaster Tycoon Deluxe"));
    std::filesystem::create_directories(programFilesX86 / "GOG Galaxy" / "Games");
    WriteGame(programFiles / "Hasbro Interactive" / "RollerCoaster Tycoon", 4);
    GameFiles files = Locate();
    ASSERT_TRUE(files.FilesLoaded) << ProblemMessage(files.Problem, files.ProblemDetail);
    EXPECT_EQ(files.IndexStream.Size(), 4u * 16);

    WriteGame(programFilesX86 / "Hasbro Interactive" / "RollerCoaster Tycoon", 5);
    EXPECT_EQ(Locate().IndexStream.Size(), 5u * 16);
    WriteGame(programFilesX86 / "GOG Galaxy" / "Games" / "RollerCoaster Tycoon Deluxe", 7);
    EXPECT_EQ(Locate().IndexStream.Size(), 7u * 16);
}

// OpenRCT2's settings in the Documents folder the shell names.
TEST_F(GameFolders, OpenRct2sSettings)
{
    PWSTR documents = nullptr;
    ASSERT_TRUE(SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents)));
    const std::filesystem::path openRct2 = std::filesystem::path(documents) / "OpenRCT2";
    ::CoTaskMemFree(documents);
    CLAIM(FromUtf8(kFoldersRoot));
    CLAIM(openRct2);
    WriteGame(Folder("OpenRCT2 RCT1"), 8);
    // As OpenRCT2 writes it: backslashes escaped, a trailing one, CRLF.
    const std::string ini
        = "[general]\r\nalways_show_gridlines = false\r\nrct1_path = "
          "\"C:\\\\Spriteglass Test\\\\Folders\\\\OpenRCT2 RCT1\\\\\"\r\n"
          "rct2_path = \"\"\r\n\r\n[interface]\r\ntoolbar_show_finances = true\r\n";
    WriteBytes(openRct2 / "config.ini", std::vector<uint8_t>(ini.begin(), ini.end()));
    const GameFiles files = Locate();
    ASSERT_TRUE(files.FilesLoaded) << ProblemMessage(files.Problem, files.ProblemDetail);
    EXPECT_EQ(files.IndexStream.Size(), 8u * 16);

    // An empty value, or a settings file too large to be one, is passed over.
    const std::string empty = "[general]\r\nrct1_path = \"\"\r\n";
    WriteBytes(openRct2 / "config.ini", std::vector<uint8_t>(empty.begin(), empty.end()));
    EXPECT_EQ(Locate().Problem, LocateProblem::RegistryKeyMissing);
    std::vector<uint8_t> huge(ini.begin(), ini.end());
    huge.resize(kMaxLauncherFileSize + 1, ' ');
    WriteBytes(openRct2 / "config.ini", huge);
    EXPECT_EQ(Locate().Problem, LocateProblem::RegistryKeyMissing);
}

// --- Registry values as other installers may have stored them ---------------------------

// A scratch key in the 32-bit view of HKEY_LOCAL_MACHINE, removed again afterwards.
class Win32Registry : public testing::Test {
protected:
    static constexpr const wchar_t* kParent = L"Software";
    static constexpr const wchar_t* kScratch = L"Spriteglass Tests \u00c4";
    static constexpr const char* kScratchPath = "\\Software\\Spriteglass Tests \xC3\x84";

    void SetUp() override
    {
        const std::wstring path = std::wstring(kParent) + L"\\" + kScratch;
        if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &m_key, nullptr)
            != ERROR_SUCCESS)
            GTEST_SKIP() << "cannot write to HKEY_LOCAL_MACHINE here (not an administrator)";
    }

    void TearDown() override
    {
        if (!m_key)
            return;
        ::RegCloseKey(m_key);
        HKEY parent = nullptr;
        if (::RegOpenKeyExW(
                HKEY_LOCAL_MACHINE, kParent, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &parent)
            == ERROR_SUCCESS) {
            ::RegDeleteTreeW(parent, kScratch);
            ::RegCloseKey(parent);
        }
    }

    // Stores `byteCount` bytes of `data` as they stand: no terminating NUL is added.
    void Set(const wchar_t* name, DWORD type, const void* data, DWORD byteCount)
    {
        ASSERT_EQ(::RegSetValueExW(m_key, name, 0, type, static_cast<const BYTE*>(data), byteCount),
            ERROR_SUCCESS);
    }

    HKEY m_key = nullptr;
};

TEST_F(Win32Registry, StoredBytesReadAsText)
{
    // Each buffer runs on past the stored bytes with a character that is not NUL, so the
    // registry cannot quietly add a terminator that was not stored.
    const std::wstring longText(1000, L'x'); // longer than any fixed path buffer
    const DWORD dword = 7;
    const uint64_t qword = 7;
    const struct {
        const wchar_t* name;
        DWORD type;
        const void* data;
        DWORD bytes;
        RegistryValueKind kind;
        std::string text;
    } cases[] = {
        { L"terminated", REG_SZ, L"C:\\Park\0", 18, RegistryValueKind::String, "C:\\Park" },
        { L"unterminated", REG_SZ, L"C:\\ParkX", 14, RegistryValueKind::String, "C:\\Park" },
        { L"odd byte count", REG_SZ, L"C:\\ParkX", 15, RegistryValueKind::String, "C:\\Park" },
        { L"no bytes", REG_SZ, L"X", 0, RegistryValueKind::String, "" },
        { L"ends at the first NUL", REG_SZ, L"C:\\A\0C:\\B", 20, RegistryValueKind::String,
            "C:\\A" },
        { L"expandable, not expanded", REG_EXPAND_SZ, L"%ProgramFiles%\\Park", 40,
            RegistryValueKind::String, "%ProgramFiles%\\Park" },
        { L"beyond the BMP", REG_SZ, L"D:\\\u00c9t\u00e9 \U0001F3A2", 20, RegistryValueKind::String,
            "D:\\\xC3\x89t\xC3\xA9 \xF0\x9F\x8E\xA2" },
        { L"long", REG_SZ, longText.c_str(), 2000, RegistryValueKind::String,
            std::string(1000, 'x') },
        { L"multi-string", REG_MULTI_SZ, L"C:\\Park\0\0", 20, RegistryValueKind::NotString, "" },
        { L"dword", REG_DWORD, &dword, 4, RegistryValueKind::NotString, "" },
        { L"qword", REG_QWORD, &qword, 8, RegistryValueKind::NotString, "" },
        { L"binary", REG_BINARY, "C:\\Park", 7, RegistryValueKind::NotString, "" },
        { L"\u00dcnicode name", REG_SZ, L"ok", 4, RegistryValueKind::String, "ok" },
    };
    for (const auto& c : cases)
        Set(c.name, c.type, c.data, c.bytes);

    const auto host = CreatePlatformGameHost();
    const auto key = host->OpenMachineKey(kScratchPath);
    ASSERT_TRUE(key);
    for (const auto& c : cases) {
        const std::string name = ToUtf8(std::filesystem::path(c.name));
        SCOPED_TRACE(name);
        const RegistryValue value = key->ReadString(name);
        EXPECT_EQ(value.Kind, c.kind);
        EXPECT_EQ(value.Text, c.text);
    }
    EXPECT_EQ(key->ReadString("absent").Kind, RegistryValueKind::Missing);
}

TEST_F(Win32Registry, KeyPathWithOrWithoutLeadingBackslash)
{
    const auto host = CreatePlatformGameHost();
    EXPECT_TRUE(host->OpenMachineKey(kScratchPath));
    EXPECT_TRUE(host->OpenMachineKey(kScratchPath + 1));
    EXPECT_FALSE(host->OpenMachineKey(std::string(kScratchPath) + "\\absent"));
}

// --- Files -------------------------------------------------------------------------------

TEST(Win32FindFile, FindsFilesAndFoldersByTheirWindowsPath)
{
    TempDir dir;
    const auto file = dir.Path()
        / FromUtf8("Data\\\xC3\x9C"
                   "ber.dat");
    WriteBytes(file, { 1 });
    const auto host = CreatePlatformGameHost();

    const std::string filePath = ToUtf8(file.parent_path())
        + "\\\xC3\x9C"
          "ber.dat";
    const auto found = host->FindFile(filePath);
    ASSERT_TRUE(found) << filePath;
    EXPECT_EQ(found->wstring(), file.parent_path().wstring() + L"\\\u00dcber.dat");
    EXPECT_TRUE(host->FindFile(ToUtf8(file.parent_path()))) << "a folder counts as found";
    EXPECT_FALSE(host->FindFile(ToUtf8(file.parent_path()) + "\\absent.dat"));
    EXPECT_FALSE(host->FindFile(""));
}

class Win32GraphicsFile : public testing::Test {
protected:
    TempDir dir;
    const std::vector<uint8_t> bytes = Pattern(4096, 3);
    const std::filesystem::path path = dir.Write("csg1.dat", bytes);
};

TEST_F(Win32GraphicsFile, ReadsAtOffsetsShortAtTheEndNothingPastIt)
{
    std::string error;
    const auto file = GraphicsFile::Open(path, error);
    ASSERT_TRUE(file) << error;
    const struct {
        uint64_t offset;
        size_t want;
        size_t got;
    } cases[] = {
        { 0, 16, 16 },
        { 1000, 3000, 3000 },
        { 4090, 16, 6 },
        { 4096, 16, 0 },
        { 1ull << 32, 16, 0 }, // needs the high half of the offset
        { INT64_MAX, 1, 0 },
        { UINT64_MAX - 4, 16, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        std::vector<uint8_t> out(c.want, 0xEE);
        ASSERT_EQ(file->ReadAt(c.offset, out), c.got);
        for (size_t i = 0; i < c.got; ++i)
            ASSERT_EQ(out[i], bytes[c.offset + i]) << "byte " << i;
    }
}

// Other programs may write, shorten and delete the file while the viewer has it open.
TEST_F(Win32GraphicsFile, OthersMayWriteShortenAndDeleteItWhileOpen)
{
    std::string error;
    const auto file = GraphicsFile::Open(path, error);
    ASSERT_TRUE(file) << error;

    const HANDLE writer = ::CreateFileW(path.c_str(), GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE) << "error " << ::GetLastError();
    LARGE_INTEGER ten {};
    ten.QuadPart = 10;
    EXPECT_TRUE(::SetFilePointerEx(writer, ten, nullptr, FILE_BEGIN));
    EXPECT_TRUE(::SetEndOfFile(writer));
    ::CloseHandle(writer);

    uint8_t out[64];
    EXPECT_EQ(file->ReadAt(0, out), 10u);
    EXPECT_EQ(out[9], bytes[9]);
    EXPECT_EQ(file->ReadAt(2000, out), 0u);
    EXPECT_TRUE(::DeleteFileW(path.c_str())) << "error " << ::GetLastError();
}

TEST_F(Win32GraphicsFile, RefusesWhatIsNotAFileWithAReason)
{
    std::vector<uint8_t> content;
    const struct {
        const char* name;
        std::filesystem::path path;
        std::string reason;
    } cases[] = {
        { "folder", dir.Path(), "it is a folder, not a file" },
        { "device", L"\\\\.\\NUL", "it is not a regular file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(GraphicsFile::Open(c.path, error));
        EXPECT_EQ(error, c.reason);
        error.clear();
        EXPECT_FALSE(ReadWholeFile(c.path, kMaxIndexFileSize, content, error));
        EXPECT_EQ(error, c.reason);
    }
}

// A file another program holds open without sharing: the reason is the system's own text,
// in UTF-8, without the line break FormatMessage ends it with.
TEST_F(Win32GraphicsFile, SystemErrorsComeWithTheSystemsText)
{
    const HANDLE locker
        = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locker, INVALID_HANDLE_VALUE);
    std::string openError, readError;
    std::vector<uint8_t> content;
    EXPECT_FALSE(GraphicsFile::Open(path, openError));
    EXPECT_FALSE(ReadWholeFile(path, kMaxIndexFileSize, content, readError));
    ::CloseHandle(locker);

    EXPECT_EQ(openError, readError);
    ASSERT_FALSE(openError.empty());
    EXPECT_EQ(openError.find("system error"), std::string::npos) << openError;
    EXPECT_EQ(openError.find_first_of("\r\n"), std::string::npos) << openError;
    EXPECT_NE(openError.back(), '.') << openError;
    std::string error;
    EXPECT_TRUE(GraphicsFile::Open(path, error)) << "the file opens again once it is released";
}

// A temporary folder removed while the viewer still has a file of it open (a test that drops
// its folder before the window that read it): Windows may only mark the file for deletion
// and keep its folder until the handle closes. The removal ends all the same, says what it
// left, and the file goes once it is closed.
TEST(Win32TempFolder, RemovalEndsWhileAFileInItIsOpen)
{
    std::filesystem::path folder;
    std::filesystem::path file;
    std::unique_ptr<GraphicsFile> open;
    testing::internal::CaptureStderr();
    {
        TempDir dir;
        folder = dir.Path();
        file = dir.Write("Data/csg1.dat", Pattern(64, 5));
        std::string error;
        open = GraphicsFile::Open(file, error);
        ASSERT_TRUE(open) << error;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    // What stays is the folders holding the file, each named.
    if (std::filesystem::exists(folder)) {
        EXPECT_NE(said.find("Temporary folder left behind: could not remove " + ToUtf8(folder)),
            std::string::npos)
            << said;
    }
    open.reset();
    EXPECT_FALSE(std::filesystem::exists(file));
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    EXPECT_FALSE(error) << error.message();
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
