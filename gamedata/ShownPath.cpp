/*
 * Walks a path part by part, building the shown path from a queue of parts still to visit. A
 * followed drive link puts its target's parts at the front of that queue, so they go through the
 * same rules as the rest. Both kinds of link draw on one count, which is what ends a loop.
 */
#include "ShownPath.h"

#include <deque>
#include <system_error>

namespace fs = std::filesystem;

namespace gamedata {

namespace {

bool IsLink(const fs::path& path)
{
    // A path that cannot be examined counts as no link, without throwing.
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

} // namespace

fs::path ShownPath(const fs::path& path)
{
    // More links followed than this is a loop: the rest is kept as it is written.
    constexpr int kMaxLinks = 40;
    int links = 0;
    const fs::path relative = path.relative_path();
    std::deque<fs::path> rest(relative.begin(), relative.end());
    fs::path shown = path.root_path();
    while (!rest.empty()) {
        const fs::path part = std::move(rest.front());
        rest.pop_front();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // Up from a link is up from where it leads.
            if (IsLink(shown) && ++links <= kMaxLinks) {
                std::error_code ec;
                const fs::path target = fs::canonical(shown, ec);
                if (!ec)
                    shown = target;
            }
            if (shown.has_relative_path())
                shown = shown.parent_path();
            continue;
        }
        shown /= part;
        if (shown.parent_path().filename() != "dosdevices" || !IsLink(shown) || ++links > kMaxLinks)
            continue;
        std::error_code ec;
        const fs::path target = fs::read_symlink(shown, ec);
        if (ec)
            continue;
        // A relative target continues from the link's own folder. For "dosdevices/c:" leading to
        // "../drive_c", the walk drops back to "dosdevices", then takes ".." and "drive_c".
        shown = target.is_absolute() ? target.root_path() : shown.parent_path();
        const fs::path below = target.is_absolute() ? target.relative_path() : target;
        rest.insert(rest.begin(), below.begin(), below.end());
    }
    return shown;
}

} // namespace gamedata
