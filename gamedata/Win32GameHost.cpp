// The game host on Windows: the system's own registry and file system.

#include "GameFolders.h"
#include "GameHost.h"
#include "HostFiles.h"
#include "SteamLibraries.h"
#include "Win32Text.h"

#include <shlobj.h>
#include <vector>
#include <windows.h>

namespace gamedata {

namespace {

// The game is a 32-bit program and its installer wrote its key into the 32-bit view of
// the registry (Software\Wow6432Node on 64-bit Windows). A 64-bit build must ask for
// that view explicitly, or it finds no key on any 64-bit system.
constexpr REGSAM kReadAccess = KEY_READ | KEY_WOW64_32KEY;

class Win32RegistryKey final : public RegistryKey {
public:
    explicit Win32RegistryKey(HKEY key)
        : m_key(key)
    {
    }
    ~Win32RegistryKey() override { ::RegCloseKey(m_key); }
    Win32RegistryKey(const Win32RegistryKey&) = delete;
    Win32RegistryKey& operator=(const Win32RegistryKey&) = delete;

    RegistryValue ReadString(std::string_view valueName) const override
    {
        const std::wstring name = Utf8ToWide(valueName);
        DWORD type = 0;
        DWORD size = 0;
        LSTATUS status = ::RegQueryValueExW(m_key, name.c_str(), nullptr, &type, nullptr, &size);
        std::vector<BYTE> data;
        // The value may grow between asking its size and reading it; ask again then.
        for (int attempt = 0; status == ERROR_SUCCESS && attempt < 8; ++attempt) {
            if (type != REG_SZ && type != REG_EXPAND_SZ)
                return { RegistryValueKind::NotString, {} };
            data.resize(size);
            status = ::RegQueryValueExW(
                m_key, name.c_str(), nullptr, &type, data.empty() ? nullptr : data.data(), &size);
            if (status == ERROR_SUCCESS) {
                if (type != REG_SZ && type != REG_EXPAND_SZ)
                    return { RegistryValueKind::NotString, {} };
                data.resize(size);
                return { RegistryValueKind::String, TextOf(data) };
            }
            if (status == ERROR_MORE_DATA)
                status = ERROR_SUCCESS; // `size` now holds the new size
        }
        // Not there, or unreadable for another reason: either way there is no text.
        return { RegistryValueKind::Missing, {} };
    }

private:
    // The stored bytes are UTF-16 code units; the installer need not have stored the
    // terminating NUL, and the byte count may be odd. The text ends at the first NUL or
    // at the last whole code unit, whichever comes first. REG_EXPAND_SZ text is taken
    // as it stands: nothing is expanded.
    static std::string TextOf(const std::vector<BYTE>& data)
    {
        std::wstring text(data.size() / 2, L'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<wchar_t>(data[2 * i] | (data[2 * i + 1] << 8));
        const size_t end = text.find(L'\0');
        if (end != std::wstring::npos)
            text.resize(end);
        return WideToUtf8(text);
    }

    HKEY m_key;
};

// Opens an existing key for reading; never creates one.
std::unique_ptr<RegistryKey> OpenKey(HKEY root, std::string_view keyPath, REGSAM access)
{
    while (!keyPath.empty() && keyPath.front() == '\\')
        keyPath.remove_prefix(1);
    const std::wstring subKey = Utf8ToWide(keyPath);
    HKEY key = nullptr;
    // RegOpenKeyExW opens only an existing key; nothing is ever created.
    if (::RegOpenKeyExW(root, subKey.c_str(), 0, access, &key) != ERROR_SUCCESS)
        return nullptr;
    return std::make_unique<Win32RegistryKey>(key);
}

// Steam's own keys: its folder as the user's Steam last ran from it (written with forward
// slashes, "c:/program files (x86)/steam"), else as its installer wrote it.
constexpr std::string_view kSteamUserKey = "\\Software\\Valve\\Steam";
constexpr std::string_view kSteamUserValue = "SteamPath";
constexpr std::string_view kSteamMachineKey = "\\SOFTWARE\\Valve\\Steam";
constexpr std::string_view kSteamMachineValue = "InstallPath";

std::filesystem::path PathFromUtf8(std::string_view text)
{
    return std::filesystem::path(Utf8ToWide(text));
}

// A registry value naming an absolute folder, or nothing.
std::optional<std::filesystem::path> FolderValue(
    const std::unique_ptr<RegistryKey>& key, std::string_view valueName)
{
    if (!key)
        return std::nullopt;
    const RegistryValue value = key->ReadString(valueName);
    if (value.Kind != RegistryValueKind::String || value.Text.empty())
        return std::nullopt;
    std::filesystem::path folder = PathFromUtf8(value.Text);
    if (!folder.is_absolute())
        return std::nullopt;
    return folder;
}

// The value of an environment variable, or empty.
std::wstring EnvironmentValue(const wchar_t* name)
{
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
    if (length == 0 || length >= size)
        return {};
    value.resize(length);
    return value;
}

// The user's Documents folder, as the shell knows it (it may have been moved), or nothing.
std::optional<std::filesystem::path> DocumentsFolder()
{
    PWSTR path = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path);
    std::optional<std::filesystem::path> folder;
    if (SUCCEEDED(result) && path)
        folder = std::filesystem::path(path);
    ::CoTaskMemFree(path);
    return folder;
}

class Win32GameHost final : public GameHost {
public:
    std::unique_ptr<RegistryKey> OpenMachineKey(std::string_view keyPath) override
    {
        return OpenKey(HKEY_LOCAL_MACHINE, keyPath, kReadAccess);
    }

    // 1. GOG Galaxy's folder for the game; 2. steamapps\common\RollerCoaster Tycoon Deluxe
    // in every Steam library; 3. the releases' default folders; 4. OpenRCT2's rct1_path.
    void ForEachGameFolder(const GameFolderVisitor& tryFolder) override
    {
        if (const std::optional<std::filesystem::path> gog
            = FolderValue(OpenMachineKey(kGogGameKey), kGogPathValue);
            gog && tryFolder(*gog))
            return;

        for (const std::filesystem::path& library : SteamLibraries()) {
            if (tryFolder(library / "steamapps" / "common" / std::string(kSteamGameFolder)))
                return;
        }

        const std::wstring programFilesX86 = EnvironmentValue(L"ProgramFiles(x86)");
        const std::wstring programFiles = EnvironmentValue(L"ProgramFiles");
        for (const WindowsDefaultFolder& folder : kWindowsDefaultFolders) {
            const std::wstring base = folder.Base == WindowsBaseFolder::DriveC ? L"C:\\"
                : folder.Base == WindowsBaseFolder::ProgramFilesX86            ? programFilesX86
                                                                               : programFiles;
            if (base.empty())
                continue; // a 32-bit Windows has no %ProgramFiles(x86)%
            if (tryFolder(std::filesystem::path(base) / PathFromUtf8(folder.Below)))
                return;
        }

        const std::optional<std::filesystem::path> documents = DocumentsFolder();
        if (!documents)
            return;
        const std::optional<std::string> ini
            = ReadTextFile(*documents / "OpenRCT2" / "config.ini", kMaxLauncherFileSize);
        if (!ini)
            return;
        if (const std::optional<std::string> path = ParseOpenRct2GamePath(*ini)) {
            const std::filesystem::path folder = PathFromUtf8(*path);
            if (folder.is_absolute())
                tryFolder(folder);
        }
    }

    std::optional<std::filesystem::path> FindFile(std::string_view windowsPath) override
    {
        std::wstring path = Utf8ToWide(windowsPath);
        if (path.empty() || ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return std::nullopt;
        return std::filesystem::path(std::move(path));
    }

private:
    // Steam's folder and the libraries its steamapps\libraryfolders.vdf lists, each once
    // (the file lists Steam's own folder too, in its own spelling).
    std::vector<std::filesystem::path> SteamLibraries()
    {
        std::optional<std::filesystem::path> steam
            = FolderValue(OpenKey(HKEY_CURRENT_USER, kSteamUserKey, KEY_READ), kSteamUserValue);
        if (!steam)
            steam = FolderValue(OpenMachineKey(kSteamMachineKey), kSteamMachineValue);
        if (!steam)
            return {};
        std::vector<std::filesystem::path> libraries;
        const auto add = [&libraries](const std::filesystem::path& library) {
            const std::string text = Utf8Path(library.lexically_normal());
            for (const std::filesystem::path& known : libraries) {
                if (SameIgnoringCase(Utf8Path(known.lexically_normal()), text))
                    return;
            }
            libraries.push_back(library);
        };
        add(*steam);
        const std::optional<std::string> vdf
            = ReadTextFile(*steam / "steamapps" / "libraryfolders.vdf", kMaxLauncherFileSize);
        for (const std::string& folder : vdf
                ? ParseSteamLibraryFolders(*vdf).value_or(std::vector<std::string> {})
                : std::vector<std::string> {}) {
            // A folder holding a NUL would reach the file system cut at it: another folder.
            if (folder.find('\0') != std::string::npos)
                continue;
            const std::filesystem::path library = PathFromUtf8(folder);
            if (library.is_absolute())
                add(library);
        }
        return libraries;
    }
};

} // namespace

std::unique_ptr<GameHost> CreatePlatformGameHost()
{
    return std::make_unique<Win32GameHost>();
}

} // namespace gamedata
