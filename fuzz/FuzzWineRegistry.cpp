// system.reg as anyone may have edited it: parsed whole and for the game's key only, the
// key looked up in both registry views, both folder values read and mapped to a prefix.
#include <GameFiles.h>
#include <WinePrefix.h>
#include <WineRegistry.h>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

using namespace gamedata;

namespace {

RegistryValue ReadOrMissing(const WineRegistryKey* key, std::string_view name)
{
    return key ? key->Read(name) : RegistryValue {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> views = RegistryKeyViews(kGameRegistryKey, true);
    const std::vector<std::string_view> onlyKeys(views.begin(), views.end());

    // The quick search for the key's name agrees with a plain byte-by-byte one.
    const std::string_view name = "rollercoaster tycoon setup";
    bool named = false;
    for (size_t at = 0; !named && at + name.size() <= text.size(); ++at) {
        named = true;
        for (size_t i = 0; named && i < name.size(); ++i)
            named = (text[at + i] >= 'A' && text[at + i] <= 'Z' ? text[at + i] + 32 : text[at + i])
                == name[i];
    }
    if (KeyNameSearch(kGameRegistryKey).In(text) != named)
        std::abort();

    const std::optional<WineRegistry> whole = WineRegistry::Parse(text);
    const std::optional<WineRegistry> game = WineRegistry::Parse(text, onlyKeys);
    if (whole.has_value() != game.has_value())
        std::abort();
    if (!whole)
        return 0;

    const WineRegistryKey* wholeKey = FindMachineKey(*whole, kGameRegistryKey);
    const WineRegistryKey* gameKey = FindMachineKey(*game, kGameRegistryKey);
    if ((wholeKey == nullptr) != (gameKey == nullptr))
        std::abort();
    for (const std::string_view name : { kIndexFolderValue, kGraphicsFolderValue }) {
        const RegistryValue a = ReadOrMissing(wholeKey, name);
        const RegistryValue b = ReadOrMissing(gameKey, name);
        // Reading only the game's key must not change what it holds; only strings carry
        // text, and a string never holds a NUL.
        if (a.Kind != b.Kind || a.Text != b.Text)
            std::abort();
        if (a.Kind != RegistryValueKind::String && !a.Text.empty())
            std::abort();
        if (a.Text.find('\0') != std::string::npos)
            std::abort();
        if (a.Kind == RegistryValueKind::String)
            (void)MapWindowsPath("/nonexistent-prefix", JoinWindowsPath(a.Text, kIndexFileName),
                "/nonexistent-root");
    }
    return 0;
}
