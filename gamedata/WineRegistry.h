#pragma once

#include "GameHost.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gamedata {

// Wine keeps each registry hive of a prefix in a text file (system.reg holds
// HKEY_LOCAL_MACHINE). The file opens with the line "WINE REGISTRY Version 2"; each key is
// a line "[Name\\Of\\Key] <time>" followed by its values, one a line:
//
//   "SetupPath"="C:\\Games\\Park\\"      a string
//   "Expand"=str(2):"%ProgramFiles%"    an expandable string (read as it stands)
//   "Count"=dword:00000010              a number
//   "Blob"=hex:01,02,03,\               binary data, continued on the next line
//     04,05
//   @="..."                             the key's default value
//
// Names and strings escape characters C-style (\\ \" \n \t, octal such as \0) and give
// characters outside ASCII as \x plus up to four hex digits, one UTF-16 code unit each.
// Lines starting with ';' are comments and '#' lines carry metadata ("#arch=win64" near
// the top marks a 64-bit prefix, "#time=..." follows a key).
//
// Anyone can edit the file, so nothing in it is trusted: lines that do not parse are
// skipped, over-long lines are skipped, and a key line that does not parse ends the
// current key so its values cannot land in the key before it.

// One key with its values. Value names are matched without regard to ASCII case, as
// Windows does; the default value is the one named "".
class WineRegistryKey {
public:
    RegistryValue Read(std::string_view valueName) const;
    void Set(std::string_view valueName, RegistryValue value);
    size_t ValueCount() const { return m_values.size(); }

private:
    std::map<std::string, RegistryValue> m_values; // by case-folded name
};

class WineRegistry {
public:
    // Parses system.reg text. Returns nothing unless the text starts with the registry
    // header. With `onlyKeys` given, keeps the values of those keys only (and notes which
    // of them exist), which spares decoding a whole real-world registry to read one key.
    static std::optional<WineRegistry> Parse(
        std::string_view text, std::span<const std::string_view> onlyKeys = {});

    // The key with this name (relative to the hive, without a leading backslash), or null.
    // A key also exists when only keys below it appear in the file, as Wine leaves out
    // keys that hold no values but have subkeys.
    const WineRegistryKey* FindKey(std::string_view keyName) const;

    bool Is64Bit() const { return m_is64Bit; }

private:
    std::map<std::string, WineRegistryKey> m_keys; // by case-folded name
    bool m_is64Bit = false;
};

// The name a key path is stored under: leading backslashes dropped, ASCII letters folded
// to lower case. "\Software\Vendor" and "software\VENDOR" give the same name.
std::string FoldRegistryName(std::string_view name);

// A cheap test before parsing: whether text may hold the key `keyName`. It cannot when
// the key's last name (say "RollerCoaster Tycoon Setup") appears nowhere in it, in any
// ASCII case: Wine writes letters, digits and spaces in key names as they are, so a
// registry that holds the key holds that text. The search runs over the raw text without
// decoding a line, sixteen places at a time: only where both the name's first and last
// bytes match (in either case) is the whole name compared.
class KeyNameSearch {
public:
    explicit KeyNameSearch(std::string_view keyName);

    // Whether `text` holds the key's last name.
    bool In(std::string_view text) const;

    // The name's length: a caller that searches a file piece by piece keeps this many
    // bytes less one from the end of each piece before the next.
    size_t Length() const { return m_needle.size(); }

private:
    bool MatchesAt(std::string_view text, size_t pos) const;

    std::string m_needle; // case-folded
};

// The names under which a 32-bit program finds `keyName` (with or without its leading
// backslash), most preferred first: in a 64-bit prefix its view of "Software\..." is
// "Software\Wow6432Node\...", and the plain key is the fallback.
std::vector<std::string> RegistryKeyViews(std::string_view keyName, bool is64Bit);

} // namespace gamedata
