/*
 * Feeds hand-written Wine registry text to the parser and checks which keys and values come back.
 * The helpers build the text in layers: value lines go under the game's key header, the file's
 * first line goes in front, and the result is parsed and looked up by path. Some tests parse the
 * same text twice, whole and with a list of wanted keys, and expect the same answers. Keys are
 * reached by reference, so tests that use one for several reads hold the parsed registry in a
 * variable for as long.
 */
#include <WinePrefix.h>
#include <WineRegistry.h>
#include <gtest/gtest.h>

using namespace gamedata;
using namespace std::string_view_literals;

namespace {

// The lookup form of the path: single backslashes once C++ has read the literal, with one in
// front. The registry text has them doubled and none in front, so a lookup has to bridge both
// differences.
constexpr std::string_view kGameKey
    = "\\Software\\Fish Technology Group\\RollerCoaster Tycoon Setup";

// Parse gives nothing for text without this first line, so every test that expects keys needs it
// in front.
std::string Registry(std::string_view body)
{
    return "WINE REGISTRY Version 2\n" + std::string(body);
}

// The game's key as Wine writes it, holding the given value lines.
std::string GameKey(std::string_view values)
{
    // Four backslashes here are two in the text, which is the file's escape for one. The number
    // after the bracket and the #time line are there so that the parser has to pass over them
    // before it reaches the values.
    return "[Software\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setup] "
           "1700000000\n#time=1d9a0b1c2d3e4f5\n"
        + std::string(values);
}

// A helper that returns a value cannot use ASSERT_*, so it records a failure and hands back an
// empty key. The test then goes on to fail its own checks instead of following a null pointer.
const WineRegistryKey& MustFind(const std::optional<WineRegistry>& registry, std::string_view key)
{
    // Static because a reference to it is returned and used after the call ends.
    static const WineRegistryKey none;
    if (!registry) {
        ADD_FAILURE() << "not read as a registry";
        return none;
    }
    const WineRegistryKey* found = registry->FindKey(key);
    if (!found) {
        ADD_FAILURE() << "no key " << key;
        return none;
    }
    return *found;
}

RegistryValue ReadGameValue(const std::string& text, std::string_view valueName)
{
    // The parsed registry is a temporary that lasts only until this statement ends, while callers
    // read the value's text later. The value must therefore not depend on the registry.
    return MustFind(WineRegistry::Parse(text), kGameKey).Read(valueName);
}

TEST(WineRegistry, DecodesEscapesToUtf8)
{
    // A hex escape takes at most four digits and an octal one at most three: \x00e9e1 is U+00E9
    // followed by the text e1, and \1012 is A followed by 2. The pair d83d, de00 joins as 0x10000
    // + (0x3D << 10) + 0x200 = U+1F600, four bytes in UTF-8. A surrogate without its partner
    // becomes U+FFFD, the bytes EF BF BD.
    const struct {
        const char* name;
        const char* written; // between the quotes, as in the file
        // The expected UTF-8. One row spells its bytes in octal because a C++ hex escape would
        // swallow the e1 after them as further digits.
        const char* text;
    } cases[] = {
        { "doubled backslashes", R"(C:\\Games\\Park\\)", "C:\\Games\\Park\\" },
        { "quotes", R"(say \"hi\")", "say \"hi\"" },
        { "C escapes", R"(a\nb\tc\rd)", "a\nb\tc\rd" },
        { "short hex", R"(Caf\xe9 Park)", "Caf\xC3\xA9 Park" },
        { "four hex digits, then a digit", R"(\x00e9e1)", "\303\251e1" },
        { "three-byte character", R"(\x30d1\x30fc\x30af)", "\xE3\x83\x91\xE3\x83\xBC\xE3\x82\xAF" },
        { "surrogate pair", R"(\xd83d\xde00!)", "\xF0\x9F\x98\x80!" },
        { "lone surrogates", R"(\xd83dx\xde00)", "\xEF\xBF\xBDx\xEF\xBF\xBD" },
        { "octal", R"(\101\1012)", "AA2" },
        { "NUL ends the string", R"(C:\\Park\0C:\\Other)", "C:\\Park" },
        { "\\x without digits", R"(\xyz)", "xyz" },
        { "raw UTF-8 kept", "Caf\xC3\xA9", "Caf\xC3\xA9" },
        { "empty", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RegistryValue value = ReadGameValue(
            Registry(GameKey("\"Path\"=\"" + std::string(c.written) + "\"\n")), "Path");
        EXPECT_EQ(value.Kind, RegistryValueKind::String);
        EXPECT_EQ(value.Text, c.text);
    }
}

TEST(WineRegistry, KeyAndValueNamesIgnoreCase)
{
    // Both the key header and the value names differ in case from the lookups. The last name also
    // holds an escape, so names must be decoded as values are before they are compared.
    const std::string text
        = Registry("[software\\\\FISH technology group\\\\rollercoaster tycoon SETUP] 1\n"
                   "\"SETUPPATH\"=\"C:\\\\Park\"\n"
                   "\"Caf\\xe9\"=\"accent in the name\"\n");
    const std::optional<WineRegistry> registry = WineRegistry::Parse(text);
    const WineRegistryKey& key = MustFind(registry, kGameKey);
    EXPECT_EQ(key.Read("SetupPath").Text, "C:\\Park");
    EXPECT_EQ(key.Read("setuppath").Text, "C:\\Park");
    EXPECT_EQ(key.Read("Caf\xC3\xA9").Text, "accent in the name");
    // "Path" is the tail of SETUPPATH, and a part of a name is no match.
    EXPECT_EQ(key.Read("Path").Kind, RegistryValueKind::Missing);
    // Key paths are compared whole: neither a longer last part nor a shorter one finds the key.
    EXPECT_FALSE(registry->FindKey("\\Software\\Fish Technology Group"
                                   "\\RollerCoaster Tycoon Setup Extra"));
    EXPECT_FALSE(registry->FindKey("\\Software\\Fish Technology Group\\RollerCoaster"));
}

TEST(WineRegistry, KeyWithOnlySubkeysExistsWithoutValues)
{
    // Only the subkey has a header here. Its parents must exist all the same, since the game's key
    // can be present with nothing but subkeys below it.
    const std::string text
        = Registry("[Software\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setup\\\\Sub] 1\n"
                   "\"X\"=\"y\"\n");
    // The list names the parent but not the subkey, so the filter may not drop the subkey's header
    // before the parent has been noted.
    const std::string_view onlyGame[] = { kGameKey };
    for (const auto& registry :
        { WineRegistry::Parse(text), WineRegistry::Parse(text, onlyGame) }) {
        const WineRegistryKey& key = MustFind(registry, kGameKey);
        // X belongs to the subkey and must not be counted for its parent.
        EXPECT_EQ(key.ValueCount(), 0u);
        // This path is a prefix of the key's text but ends in the middle of a part. Parents are
        // made only at backslashes.
        EXPECT_FALSE(registry->FindKey("\\Software\\Fish Technology Group\\RollerCoaster Tycoon"));
    }
}

TEST(WineRegistry, ThirtyTwoBitViewOfA64BitPrefixComesFirst)
{
    const std::string wow
        = "[Software\\\\Wow6432Node\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setup] 1\n"
          "\"Path\"=\"from Wow6432Node\"\n";
    const std::string plain = GameKey("\"Path\"=\"from the plain key\"\n");
    // With #arch=win64 ahead of the first key, the Wow6432Node key wins and the plain key is the
    // fallback. Otherwise the plain key is taken, whichever of the two comes first in the text.
    const struct {
        const char* name;
        std::string text;
        const char* path;
    } cases[] = {
        { "win64, both keys", Registry("\n#arch=win64\n\n" + plain + wow), "from Wow6432Node" },
        { "win64, only the plain key", Registry("#arch=win64\n" + plain), "from the plain key" },
        { "win32, both keys", Registry("#arch=win32\n" + wow + plain), "from the plain key" },
        { "no arch line, both keys", Registry(wow + plain), "from the plain key" },
        { "arch line after a key does not count", Registry(plain + "#arch=win64\n" + wow),
            "from the plain key" },
    };
    // The wanted list needs every path the lookup may try, or the filtered parse would lose the
    // Wow6432Node key. The string_views in onlyKeys point into these strings, so views must
    // outlive them.
    const std::vector<std::string> views = RegistryKeyViews(kGameKey, true);
    const std::vector<std::string_view> onlyKeys(views.begin(), views.end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& registry :
            { WineRegistry::Parse(c.text), WineRegistry::Parse(c.text, onlyKeys) }) {
            ASSERT_TRUE(registry);
            // The architecture is not passed in, so it has to come from what Parse kept of the
            // #arch line.
            const WineRegistryKey* key = FindMachineKey(*registry, kGameKey);
            ASSERT_TRUE(key);
            EXPECT_EQ(key->Read("Path").Text, c.path);
        }
    }
    // Views are lower case without the leading backslash. A path outside Software has just one,
    // and so has a path already under Wow6432Node, which must not get that part twice.
    EXPECT_EQ(RegistryKeyViews("\\System\\X", true), std::vector<std::string> { "system\\x" });
    EXPECT_EQ(RegistryKeyViews("\\Software\\Wow6432Node\\X", true),
        std::vector<std::string> { "software\\wow6432node\\x" });
}

TEST(WineRegistry, OnlyStringsReadAsStrings)
{
    // The backslash at the end of the Long line joins the next line to it, so the line starting
    // with 65 is neither a value nor the end of the key. The @ line is the key's default value,
    // read by the empty name.
    const std::string text = Registry(GameKey(R"("Plain"="text"
"Expand"=str(2):"%ProgramFiles%\\Park"
"Sz"=str(1):"one"
"Multi"=str(7):"a\0b\0"
"Number"=dword:00000010
"Blob"=hex:01,02,03
"Long"=hex(2):25,00,50,00,72,00,6f,00,67,00,72,00,61,00,6d,00,46,00,69,00,6c,00,\
  65,00,73,00,25,00,00,00
"After"="read after the continued line"
@="the default"
"Spaced" = "around the equals sign"
)"));
    // NotString means the value is there but is not plain text, and its text stays empty; Missing
    // means no such name. Values written as hex count as NotString, even hex(2).
    const struct {
        const char* name;
        RegistryValueKind kind;
        const char* text;
    } cases[] = {
        { "Plain", RegistryValueKind::String, "text" },
        { "Expand", RegistryValueKind::String, "%ProgramFiles%\\Park" },
        { "Sz", RegistryValueKind::String, "one" },
        { "Multi", RegistryValueKind::NotString, "" },
        { "Number", RegistryValueKind::NotString, "" },
        { "Blob", RegistryValueKind::NotString, "" },
        { "Long", RegistryValueKind::NotString, "" },
        { "After", RegistryValueKind::String, "read after the continued line" },
        { "", RegistryValueKind::String, "the default" },
        { "Spaced", RegistryValueKind::String, "around the equals sign" },
        { "65", RegistryValueKind::Missing, "" },
    };
    const std::optional<WineRegistry> registry = WineRegistry::Parse(text);
    const WineRegistryKey& key = MustFind(registry, kGameKey);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RegistryValue value = key.Read(c.name);
        EXPECT_EQ(value.Kind, c.kind);
        EXPECT_EQ(value.Text, c.text);
    }
}

TEST(WineRegistry, MalformedLinesAreSkipped)
{
    // A line of over 2 MiB is dropped whole, and the Good line right after it must still be read.
    const std::string hugeLine = "\"Huge\"=\"" + std::string(2 * 1024 * 1024, 'a') + "\"\n";
    // The sv suffix keeps the raw NUL and what follows it; without it the literal would end at
    // that NUL and lose the closing quote.
    const std::string text = Registry(std::string("[Other] 1\n"
                                                  "\"Path\"=\"from the key before\"\n"
                                                  "[Software\\\\Broken key without its bracket\n"
                                                  "\"Path\"=\"belongs to no key\"\n")
        + GameKey("\"Unterminated\"=\"C:\\\\Park\n"
                  "\"Trailing\"=\"C:\\\\Park\" junk\n"
                  "\"Unknown\"=qword:1\n"
                  "\"NoEquals\" \"x\"\n"
                  "\"EndsInEscape\"=\"x\\\n"
                  "\"Odd\"=str(2\n"
                  "junk line\n"
                  "\"RawNul\"=\"C:\\\\Park\0junk\"\n"sv)
        + hugeLine + "\"Good\"=\"C:\\\\Park\"\r\n");
    const std::optional<WineRegistry> registry = WineRegistry::Parse(text);
    const WineRegistryKey& key = MustFind(registry, kGameKey);
    EXPECT_EQ(key.Read("Good").Text, "C:\\Park") << "a CRLF line end is one line end";
    EXPECT_EQ(key.Read("RawNul").Text, "C:\\Park") << "a NUL byte ends the string as \\0 does";
    for (const char* name :
        { "Unterminated", "Trailing", "Unknown", "NoEquals", "EndsInEscape", "Odd", "Huge" })
        EXPECT_EQ(key.Read(name).Kind, RegistryValueKind::Missing) << name;
    // The broken header must close [Other], or the value line below it could take the place of
    // this one.
    EXPECT_EQ(MustFind(registry, "Other").Read("Path").Text, "from the key before");
}

TEST(WineRegistry, TextWithoutTheHeaderIsNotARegistry)
{
    const std::string body = GameKey("\"Path\"=\"C:\\\\Park\"\n");
    // The header must be the very first bytes: a blank line or a NUL before it is refused. The
    // length 25 is given because a string built from the bare literal would stop at its leading
    // NUL and be empty.
    for (const std::string& text : { std::string(), body, "REGEDIT4\n" + body,
             "WINE REGISTRY Version 1\n" + body, "\nWINE REGISTRY Version 2\n" + body,
             std::string("\0WINE REGISTRY Version 2\n", 25) + body })
        EXPECT_FALSE(WineRegistry::Parse(text)) << text.substr(0, 30);
    // A CRLF after the header is accepted, and so is a header with no line end and no keys, which
    // gives an empty registry.
    EXPECT_TRUE(WineRegistry::Parse("WINE REGISTRY Version 2\r\n" + body));
    EXPECT_TRUE(WineRegistry::Parse("WINE REGISTRY Version 2"));
}

TEST(WineRegistry, OnlyTheWantedKeysAreKept)
{
    const std::string text
        = Registry("[Software\\\\Other] 1\n\"Path\"=\"other\"\n" + GameKey("\"Path\"=\"game\"\n"));
    // The wanted key is given in the lookup form, so the filter has to match it to the header as
    // FindKey does.
    const std::string_view onlyGame[] = { kGameKey };
    const std::optional<WineRegistry> registry = WineRegistry::Parse(text, onlyGame);
    EXPECT_EQ(MustFind(registry, kGameKey).Read("Path").Text, "game");
    EXPECT_FALSE(registry->FindKey("Software\\Other"));
}

} // namespace
