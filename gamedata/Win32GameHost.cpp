// The game host on Windows: the system's own registry and file system.

#include "GameHost.h"
#include "Win32Text.h"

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

class Win32GameHost final : public GameHost {
public:
    std::unique_ptr<RegistryKey> OpenMachineKey(std::string_view keyPath) override
    {
        while (!keyPath.empty() && keyPath.front() == '\\')
            keyPath.remove_prefix(1);
        const std::wstring subKey = Utf8ToWide(keyPath);
        HKEY key = nullptr;
        // RegOpenKeyExW opens only an existing key; nothing is ever created.
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, kReadAccess, &key)
            != ERROR_SUCCESS)
            return nullptr;
        return std::make_unique<Win32RegistryKey>(key);
    }

    std::optional<std::filesystem::path> FindFile(std::string_view windowsPath) override
    {
        std::wstring path = Utf8ToWide(windowsPath);
        if (path.empty() || ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return std::nullopt;
        return std::filesystem::path(std::move(path));
    }
};

} // namespace

std::unique_ptr<GameHost> CreatePlatformGameHost()
{
    return std::make_unique<Win32GameHost>();
}

} // namespace gamedata
