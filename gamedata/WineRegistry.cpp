#include "WineRegistry.h"

#include "HostFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace gamedata {

namespace {

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";

// Real lines are short: a Windows path of 32767 UTF-16 units, each written as \x plus
// four digits, is under 200 KiB. Anything longer is junk and is not looked at.
constexpr size_t kMaxLineLength = 1024 * 1024;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && (IsSpace(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr uint32_t kReplacement = 0xFFFD;

// Collects decoded text into `out`. Escaped characters arrive as UTF-16 code units,
// which are paired into code points here; a surrogate without its partner becomes
// U+FFFD. Everything after the first NUL is dropped, as a Windows string ends there.
class TextBuilder {
public:
    explicit TextBuilder(std::string& out)
        : m_text(out)
    {
        m_text.clear();
    }

    void AddUnit(uint32_t unit)
    {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            FlushHigh();
            m_high = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (m_high) {
                Emit(0x10000 + ((m_high - 0xD800) << 10) + (unit - 0xDC00));
                m_high = 0;
            } else {
                Emit(kReplacement);
            }
            return;
        }
        FlushHigh();
        Emit(unit);
    }

    // Bytes written as they stand in the file (hand-edited files may hold UTF-8); no NUL
    // among them.
    void AddBytes(std::string_view bytes)
    {
        FlushHigh();
        if (!m_ended)
            m_text += bytes;
    }

    void AddNul()
    {
        FlushHigh();
        m_ended = true;
    }

    void Finish() { FlushHigh(); }

private:
    void FlushHigh()
    {
        if (m_high) {
            m_high = 0;
            Emit(kReplacement);
        }
    }

    void Emit(uint32_t cp)
    {
        if (cp == 0)
            m_ended = true;
        if (!m_ended)
            AppendUtf8(m_text, cp);
    }

    std::string& m_text;
    uint32_t m_high = 0;
    bool m_ended = false;
};

// Decodes escaped text from `text[pos]` up to the unescaped `terminator` into `decoded`
// and moves `pos` past the terminator. Returns false when the line ends first.
bool DecodeEscaped(std::string_view text, size_t& pos, char terminator, std::string& decoded)
{
    TextBuilder out(decoded);
    while (pos < text.size()) {
        size_t plain = pos;
        while (plain < text.size() && text[plain] != '\\' && text[plain] != terminator
            && text[plain] != '\0')
            ++plain;
        if (plain > pos) {
            out.AddBytes(text.substr(pos, plain - pos));
            pos = plain;
            continue;
        }
        const char c = text[pos++];
        if (c == terminator) {
            out.Finish();
            return true;
        }
        if (c == '\0') {
            out.AddNul();
            continue;
        }
        if (pos >= text.size())
            return false;
        const char e = text[pos++];
        switch (e) {
        case 'a':
            out.AddUnit(7);
            break;
        case 'b':
            out.AddUnit(8);
            break;
        case 'e':
            out.AddUnit(27);
            break;
        case 'f':
            out.AddUnit(12);
            break;
        case 'n':
            out.AddUnit(10);
            break;
        case 'r':
            out.AddUnit(13);
            break;
        case 't':
            out.AddUnit(9);
            break;
        case 'v':
            out.AddUnit(11);
            break;
        case 'x': {
            uint32_t unit = 0;
            int digits = 0;
            for (; digits < 4 && pos < text.size() && HexDigit(text[pos]) >= 0; ++digits)
                unit = unit * 16 + static_cast<uint32_t>(HexDigit(text[pos++]));
            if (digits == 0)
                out.AddBytes("x");
            else
                out.AddUnit(unit);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                uint32_t unit = static_cast<uint32_t>(e - '0');
                for (int digits = 1;
                     digits < 3 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7';
                     ++digits)
                    unit = unit * 8 + static_cast<uint32_t>(text[pos++] - '0');
                out.AddUnit(unit);
            } else if (e == '\0') {
                out.AddNul();
            } else {
                out.AddBytes(std::string_view(&e, 1)); // \\, \", \] and others stand for themselves
            }
            break;
        }
    }
    return false;
}

std::string FoldCase(std::string_view s)
{
    std::string folded(s);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldAscii);
    return folded;
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Whether folded `name` is `ancestor` itself or lies below it.
bool IsAtOrBelow(std::string_view name, std::string_view ancestor)
{
    return StartsWith(name, ancestor)
        && (name.size() == ancestor.size() || name[ancestor.size()] == '\\');
}

// Strips leading backslashes and folds ASCII letters to lower case, in place.
void FoldNameInPlace(std::string& name)
{
    const size_t lead = name.find_first_not_of('\\');
    name.erase(0, lead == std::string::npos ? name.size() : lead);
    std::transform(name.begin(), name.end(), name.begin(), FoldAscii);
}

// The value on a line that starts with a quoted name or '@'. Returns false when the
// line does not parse. `name` and `text` are buffers the caller reuses from line to line.
bool ParseValueLine(
    std::string_view line, std::string& name, std::string& text, RegistryValue& value)
{
    size_t pos = 0;
    if (line[0] == '@') {
        name.clear();
        pos = 1;
    } else {
        ++pos;
        if (!DecodeEscaped(line, pos, '"', name))
            return false;
    }
    std::string_view rest = TrimLeft(line.substr(pos));
    if (rest.empty() || rest.front() != '=')
        return false;
    rest = TrimLeft(rest.substr(1));

    bool isString = true;
    if (StartsWith(rest, "str(")) {
        // str(N): a string of type N. 1 and 2 are REG_SZ and REG_EXPAND_SZ; the others
        // (REG_MULTI_SZ and so on) are not one string.
        const size_t close = rest.find("):");
        if (close == std::string_view::npos)
            return false;
        const std::string_view type = rest.substr(4, close - 4);
        isString = type == "1" || type == "2";
        rest = rest.substr(close + 2);
    } else if (StartsWith(rest, "dword:") || StartsWith(rest, "hex:") || StartsWith(rest, "hex(")) {
        // Numbers and binary data, including hex data continued on the lines after.
        // The continuation lines hold only digits and commas, so they never read as
        // keys or values and need no tracking.
        value = { RegistryValueKind::NotString, {} };
        return true;
    }
    if (rest.empty() || rest.front() != '"')
        return false;
    size_t textPos = 1;
    if (!DecodeEscaped(rest, textPos, '"', text) || !TrimRight(rest.substr(textPos)).empty())
        return false;
    if (isString)
        value = { RegistryValueKind::String, text };
    else
        value = { RegistryValueKind::NotString, {} };
    return true;
}

} // namespace

std::string FoldRegistryName(std::string_view name)
{
    while (!name.empty() && name.front() == '\\')
        name.remove_prefix(1);
    return FoldCase(name);
}

std::vector<std::string> RegistryKeyViews(std::string_view keyName, bool is64Bit)
{
    std::string plain = FoldRegistryName(keyName);
    std::vector<std::string> views;
    constexpr std::string_view software = "software\\";
    if (is64Bit && StartsWith(plain, software)
        && !IsAtOrBelow(plain.substr(software.size()), "wow6432node"))
        views.push_back(std::string(software) + "wow6432node\\" + plain.substr(software.size()));
    views.push_back(std::move(plain));
    return views;
}

KeyNameSearch::KeyNameSearch(std::string_view keyName)
{
    const size_t lastSeparator = keyName.find_last_of('\\');
    m_needle = FoldCase(
        lastSeparator == std::string_view::npos ? keyName : keyName.substr(lastSeparator + 1));
}

bool KeyNameSearch::MatchesAt(std::string_view text, size_t pos) const
{
    for (size_t i = 0; i < m_needle.size(); ++i) {
        if (FoldAscii(text[pos + i]) != m_needle[i])
            return false;
    }
    return true;
}

bool KeyNameSearch::In(std::string_view text) const
{
    const size_t n = m_needle.size();
    if (n == 0)
        return true;
    if (text.size() < n)
        return false;
    // Setting bit 5 turns an ASCII capital into its small letter (and some other bytes
    // into others): a cheap filter for candidates, each of which is then compared in full.
    using Block = uint8_t __attribute__((vector_size(16)));
    constexpr size_t kLanes = sizeof(Block);
    const Block caseBit = Block {} + uint8_t(0x20);
    const Block first = Block {} + static_cast<uint8_t>(m_needle.front() | 0x20);
    const Block last = Block {} + static_cast<uint8_t>(m_needle.back() | 0x20);
    const size_t places = text.size() - n + 1; // where the name may start
    size_t pos = 0;
    for (; pos + kLanes <= places; pos += kLanes) {
        Block atFirst;
        Block atLast;
        std::memcpy(&atFirst, text.data() + pos, kLanes);
        std::memcpy(&atLast, text.data() + pos + n - 1, kLanes);
        const auto hits = ((atFirst | caseBit) == first) & ((atLast | caseBit) == last);
        uint64_t halves[2];
        std::memcpy(halves, &hits, sizeof halves);
        if ((halves[0] | halves[1]) == 0)
            continue;
        for (size_t lane = 0; lane < kLanes; ++lane) {
            if (hits[lane] && MatchesAt(text, pos + lane))
                return true;
        }
    }
    for (; pos < places; ++pos) {
        if (MatchesAt(text, pos))
            return true;
    }
    return false;
}

RegistryValue WineRegistryKey::Read(std::string_view valueName) const
{
    const auto it = m_values.find(FoldCase(valueName));
    return it == m_values.end() ? RegistryValue {} : it->second;
}

void WineRegistryKey::Set(std::string_view valueName, RegistryValue value)
{
    m_values[FoldCase(valueName)] = std::move(value);
}

std::optional<WineRegistry> WineRegistry::Parse(
    std::string_view text, std::span<const std::string_view> onlyKeys)
{
    std::vector<std::string> wanted;
    for (const std::string_view key : onlyKeys)
        wanted.push_back(FoldRegistryName(key));

    WineRegistry registry;
    WineRegistryKey* current = nullptr;
    bool seenKey = false;
    bool firstLine = true;
    std::string keyName;
    std::string name;
    std::string valueText;
    RegistryValue value;

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view rawLine = text.substr(start, end - start);
        start = end + 1;

        if (firstLine) {
            if (TrimRight(rawLine) != kHeader)
                return std::nullopt;
            firstLine = false;
            continue;
        }
        const std::string_view line = TrimLeft(TrimRight(rawLine));
        if (line.empty())
            continue;
        if (line.size() > kMaxLineLength) {
            if (line.front() == '[')
                current = nullptr;
            continue;
        }

        switch (line.front()) {
        case ';':
            break;
        case '#':
            if (!seenKey && line == "#arch=win64")
                registry.m_is64Bit = true;
            else if (!seenKey && line == "#arch=win32")
                registry.m_is64Bit = false;
            break;
        case '[': {
            seenKey = true;
            current = nullptr;
            size_t pos = 1;
            if (!DecodeEscaped(line, pos, ']', keyName))
                break;
            FoldNameInPlace(keyName);
            if (wanted.empty()) {
                current = &registry.m_keys[keyName];
                break;
            }
            for (const std::string& w : wanted) {
                if (keyName == w)
                    current = &registry.m_keys[w];
                else if (IsAtOrBelow(keyName, w))
                    registry.m_keys.try_emplace(w); // the key exists, holding only subkeys
            }
            break;
        }
        case '"':
        case '@':
            if (current && ParseValueLine(line, name, valueText, value))
                current->Set(name, std::move(value));
            break;
        default:
            break; // hex continuation lines and junk
        }
    }
    if (firstLine)
        return std::nullopt;
    return registry;
}

const WineRegistryKey* WineRegistry::FindKey(std::string_view keyName) const
{
    const std::string folded = FoldRegistryName(keyName);
    if (const auto it = m_keys.find(folded); it != m_keys.end())
        return &it->second;
    // Only keys below it are listed: it exists, and holds no values.
    const auto below = m_keys.lower_bound(folded + '\\');
    if (below != m_keys.end() && StartsWith(below->first, folded + '\\')) {
        static const WineRegistryKey empty;
        return &empty;
    }
    return nullptr;
}

} // namespace gamedata
