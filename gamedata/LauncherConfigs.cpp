#include "LauncherConfigs.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>

namespace gamedata {

std::optional<std::string> ParseLutrisGamePrefix(std::string_view yaml)
{
    try {
        const YAML::Node root = YAML::Load(std::string(yaml));
        if (!root.IsMap())
            return std::nullopt;
        const YAML::Node game = root["game"];
        if (!game || !game.IsMap())
            return std::nullopt;
        const YAML::Node prefix = game["prefix"];
        if (!prefix || !prefix.IsScalar() || prefix.Scalar().empty())
            return std::nullopt;
        return prefix.Scalar();
    } catch (const std::exception&) {
        // YAML::Exception for text that is not YAML, and whatever else the library lets
        // through (std::bad_alloc, a std::out_of_range of its own): a file it cannot read
        // names no prefix.
        return std::nullopt;
    }
}

std::vector<std::string> ParseHeroicWinePrefixes(std::string_view json)
{
    std::vector<std::string> prefixes;
    try {
        // Parsed without parse errors: invalid text gives a "discarded" value.
        const nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
        if (!root.is_object())
            return prefixes;
        for (const auto& [app, settings] : root.items()) {
            if (!settings.is_object())
                continue;
            const auto prefix = settings.find("winePrefix");
            if (prefix != settings.end() && prefix->is_string()
                && !prefix->get_ref<const std::string&>().empty())
                prefixes.push_back(prefix->get<std::string>());
        }
    } catch (const std::exception&) {
        // The library's other exceptions (its type errors, std::bad_alloc): a file it
        // cannot read names no prefix.
        prefixes.clear();
    }
    return prefixes;
}

std::vector<HeroicGogInstall> ParseHeroicGogInstalls(std::string_view json)
{
    std::vector<HeroicGogInstall> installs;
    try {
        const nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
        if (!root.is_object())
            return installs;
        const auto installed = root.find("installed");
        if (installed == root.end() || !installed->is_array())
            return installs;
        for (const nlohmann::json& game : *installed) {
            if (!game.is_object())
                continue;
            const auto app = game.find("appName");
            const auto path = game.find("install_path");
            if (app != game.end() && app->is_string() && path != game.end() && path->is_string())
                installs.push_back({ app->get<std::string>(), path->get<std::string>() });
        }
    } catch (const std::exception&) {
        // As for the prefixes: a file the library cannot read names no installation.
        installs.clear();
    }
    return installs;
}

std::optional<std::filesystem::path> LauncherPath(
    const std::string& text, const std::filesystem::path& home)
{
    // No host path holds a NUL: the file system would be asked about the part before it.
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    if (text == "~" || text.starts_with("~/")) {
        // "~//x" is below the home too: appended with its slash, "/x" would replace it.
        return home / text.substr(std::min(text.find_first_not_of('/', 1), text.size()));
    }
    const std::filesystem::path path(text);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

} // namespace gamedata
