// The key-name search that lets a registry without the game's key be passed over unparsed:
// the name in any case, anywhere in a text of any length, and in a file read in pieces.
#include <GameFiles.h>
#include <TempDir.h>
#include <WinePrefix.h>
#include <WineRegistry.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace gamedata;
using testsupport::TempDir;

namespace {

TEST(WineRegistry, KeyNameSearchLooksForTheKeysLastNameInAnyCase)
{
    const struct {
        const char* name;
        std::string_view text;
        bool may;
    } cases[] = {
        { "as written", "[Software\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setup] 1",
            true },
        { "other case", "[software\\\\fish technology group\\\\ROLLERCOASTER TYCOON SETUP]", true },
        { "at the very start", "RollerCoaster Tycoon Setup", true },
        { "at the very end", "xxRollerCoaster Tycoon Setup", true },
        { "one letter off", "[Software\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setop]",
            false },
        { "cut before its end", "RollerCoaster Tycoon Setu", false },
        { "empty", "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyNameSearch(kGameRegistryKey).In(c.text), c.may);
    }
    // The name at every place of texts of many lengths, so that it falls in every lane of
    // a block and in the tail after the last whole block; one letter off is no match.
    const std::string name = "rOLLERcOASTER tYCOON sETUP";
    for (size_t length = name.size(); length < name.size() + 40; ++length) {
        for (size_t at = 0; at + name.size() <= length; ++at) {
            std::string text(length, 'p');
            text.replace(at, name.size(), name);
            EXPECT_TRUE(KeyNameSearch(kGameRegistryKey).In(text)) << length << " " << at;
            text[at + name.size() / 2] = 'x';
            EXPECT_FALSE(KeyNameSearch(kGameRegistryKey).In(text)) << length << " " << at;
        }
    }
    EXPECT_TRUE(KeyNameSearch("\\Software\\x").In("[X]"));
    EXPECT_FALSE(KeyNameSearch("x").In("yyy"));
    EXPECT_TRUE(KeyNameSearch("").In(""));
}

// The registry is searched a piece at a time: a key whose name straddles two pieces, or
// lies far into the file, is found all the same.
TEST(WineRegistry, TheKeysNameIsFoundWhereverItLiesInTheFile)
{
    for (const size_t at : { size_t(100), size_t(256 * 1024 - 30), size_t(256 * 1024 - 10),
             size_t(256 * 1024 - 1), size_t(256 * 1024), size_t(700 * 1024 + 5) }) {
        SCOPED_TRACE(at);
        TempDir dir;
        std::string text = "WINE REGISTRY Version 2\n";
        const std::string keyLine
            = "[Software\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setup] 1\n";
        const size_t nameAt = keyLine.find("RollerCoaster");
        // A comment line long enough that the name starts at `at`.
        const size_t lineAt = std::max(text.size(), at > nameAt ? at - nameAt : 0);
        if (lineAt > text.size())
            text += std::string(lineAt - text.size() - 1, ';') + "\n";
        text += keyLine + "\"SetupPath\"=\"found\"\n";
        ASSERT_EQ(text.find("RollerCoaster"), at);
        dir.Write("pfx/system.reg", text);
        WineEnvironment env;
        env.WinePrefix = (dir.Path() / "pfx").string();
        const std::optional<PrefixKey> found = FindPrefixWithKey(env, kGameRegistryKey);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->Key.Read("SetupPath").Text, "found");
    }
}

} // namespace
