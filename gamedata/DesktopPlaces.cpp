/*
 * Gathers a user's known folders from XDG user directories, GTK bookmarks, KDE places and the
 * mount table. The Parse functions and UserVolumes work on text and values alone, without asking
 * the file system, and skip an entry they cannot use instead of failing. ReadDesktopPlaces reads
 * the desktops' files, passes their text through the parsers, and drops folders that are repeated
 * or are not directories. Its list of folders already taken is shared between user folders and
 * bookmarks, so the order in which they are handled decides which entry survives.
 */
#include "DesktopPlaces.h"

#include "HostFiles.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace gamedata {

namespace {

// The lines of `text`, without their line breaks.
std::vector<std::string_view> Lines(std::string_view text)
{
    // The views point into `text`, which must outlive them. An empty line in the middle is kept,
    // but a final line break adds no empty line: "a\r\n\nb\n" gives "a", "" and "b".
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        // Without a further line break the rest of the text was the last line, so all of it goes
        // and the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// Strips spaces and tabs only, and returns a view into the same text.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Gives -1 for anything but a hex digit, which callers must test before doing arithmetic with the
// result.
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

// The folder a file:// URI names, its %XX escapes undone; nothing for any other URI, a
// remote host or a NUL.
std::optional<fs::path> FileUriFolder(std::string_view uri)
{
    constexpr std::string_view kScheme = "file://";
    if (!uri.starts_with(kScheme))
        return std::nullopt;
    uri.remove_prefix(kScheme.size());
    // Removes the 9 characters of "localhost" and leaves the slash, which begins the path. With
    // any other host the text does not start with a slash and is refused below.
    if (uri.starts_with("localhost/"))
        uri.remove_prefix(9);
    if (!uri.starts_with('/'))
        return std::nullopt;
    std::string path;
    for (size_t i = 0; i < uri.size(); ++i) {
        // An escape cut short or without two hex digits stays as it is written: "%20" becomes 2 *
        // 16 + 0 = 32, a space, while "%4" at the end or "%zz" is copied unchanged.
        if (uri[i] == '%' && i + 2 < uri.size() && HexDigit(uri[i + 1]) >= 0
            && HexDigit(uri[i + 2]) >= 0) {
            path += static_cast<char>(HexDigit(uri[i + 1]) * 16 + HexDigit(uri[i + 2]));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    // Checked after decoding, because "%00" only becomes a NUL here; file system calls would end
    // the path at it.
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    fs::path folder = fs::path(path).lexically_normal();
    // A trailing slash leaves an empty filename after normalizing. The root has an empty filename
    // too and must stay "/".
    if (folder.has_parent_path() && folder.filename().empty() && folder != folder.root_path())
        folder = folder.parent_path(); // "/a/b/" names /a/b
    return folder;
}

// The root folder has no filename, so its whole path serves as the name.
std::string NameOf(const fs::path& folder)
{
    const std::string name = folder.filename().string();
    return name.empty() ? folder.string() : name;
}

// XML text with its five named entities and numeric character references undone.
std::string XmlText(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        // An ampersand with no semicolon anywhere after it begins no reference, so the rest of the
        // text is copied as it stands.
        const size_t end = text.find(';', i);
        if (end == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        const std::string_view entity = text.substr(i + 1, end - i - 1);
        static constexpr std::pair<std::string_view, char> kNamed[]
            = { { "amp", '&' }, { "lt", '<' }, { "gt", '>' }, { "quot", '"' }, { "apos", '\'' } };
        bool done = false;
        for (const auto& [name, c] : kNamed) {
            if (entity == name) {
                out += c;
                done = true;
            }
        }
        if (!done && entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            uint32_t code = 0;
            // At least one digit must follow "#" or "#x"; "&#;" and "&#x;" stay as text.
            bool valid = entity.size() > (hex ? 2u : 1u);
            for (const char c : entity.substr(hex ? 2 : 1)) {
                const int digit = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
                // The bound is tested before each multiplication, so a valid number cannot
                // overflow 32 bits. Once `valid` is false it stays false, whatever `code` wraps to
                // on a long run of digits.
                valid = valid && digit >= 0 && code < 0x110000;
                code = code * (hex ? 16 : 10) + static_cast<uint32_t>(std::max(digit, 0));
            }
            // Tests the bound again for the last digit, and refuses zero so that no NUL is
            // produced. For example "&#233;" is 0xE9, written below as the two bytes C3 A9.
            if (valid && code > 0 && code < 0x110000) {
                // As UTF-8.
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else if (code < 0x10000) {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xF0 | (code >> 18));
                    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                done = true;
            }
        }
        // An unknown or invalid reference is kept literally, from the ampersand through the
        // semicolon.
        if (!done)
            out += text.substr(i, end - i + 1);
        // Continues after the semicolon, so output is never decoded twice: "&amp;lt;" gives
        // "&lt;", not "<".
        i = end;
    }
    return out;
}

// The value of attribute `name` in a start tag's text; nothing when it has none.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name)
{
    // A match counts only after white space and before an equals sign, so searching for "href"
    // passes over "data-href" and goes on. The value comes back raw, its XML references still to
    // be undone by the caller.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || (tag[at - 1] != ' ' && tag[at - 1] != '\t' && tag[at - 1] != '\n'))
            continue;
        size_t pos = at + name.size();
        while (pos < tag.size() && tag[pos] == ' ')
            ++pos;
        if (pos >= tag.size() || tag[pos] != '=')
            continue;
        ++pos;
        while (pos < tag.size() && tag[pos] == ' ')
            ++pos;
        if (pos >= tag.size() || (tag[pos] != '"' && tag[pos] != '\''))
            return std::nullopt;
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        const size_t close = tag.find(tag[pos], pos + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        return tag.substr(pos + 1, close - pos - 1);
    }
    return std::nullopt;
}

// The text of the first <element>...</element> in `body`; nothing when there is none.
std::optional<std::string_view> ElementText(std::string_view body, std::string_view element)
{
    // Only an opening tag without attributes or inner spaces matches, and the text ends at the
    // first closing tag after it.
    const std::string open = "<" + std::string(element) + ">";
    const std::string close = "</" + std::string(element) + ">";
    const size_t start = body.find(open);
    if (start == std::string_view::npos)
        return std::nullopt;
    const size_t end = body.find(close, start + open.size());
    if (end == std::string_view::npos)
        return std::nullopt;
    return body.substr(start + open.size(), end - start - open.size());
}

// The kernel's escapes in a mountinfo field: a space as \040, a tab as \011, a line break
// as \012 and a backslash as \134.
std::string MountField(std::string_view field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](size_t k) { return field[k] >= '0' && field[k] <= '7'; };
        // The length is tested before the digits are read. With three octal digits, "\040" becomes
        // 0 * 64 + 4 * 8 + 0 = 32, a space; any other backslash is copied.
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2)
            && octal(i + 3)) {
            out += static_cast<char>(
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Splits at spaces, taking a run of them as one separator, so no field is empty. The views point
// into `line`.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        const size_t end = std::min(line.find(' ', pos), line.size());
        if (end > pos)
            fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

// Compares whole path components without asking the file system: "/media/usb" is below "/media",
// but "/media" itself (".") and "/mediax" ("../mediax") are not.
bool IsBelow(const fs::path& path, const fs::path& folder)
{
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

} // namespace

// Takes lines such as XDG_MUSIC_DIR="$HOME/Music". The value must be in double quotes and either
// start at $HOME or be absolute; other lines are skipped.
std::vector<Place> ParseUserDirs(std::string_view text, const fs::path& home)
{
    std::vector<Place> places;
    for (std::string_view line : Lines(text)) {
        line = Trim(line);
        const size_t equals = line.find('=');
        if (line.starts_with('#') || equals == std::string_view::npos || !line.starts_with("XDG_")
            || !Trim(line.substr(0, equals)).ends_with("_DIR"))
            continue;
        std::string_view value = Trim(line.substr(equals + 1));
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        std::string path;
        for (size_t i = 0; i < value.size(); ++i) {
            // A backslash is dropped and the character after it taken literally, as in a shell's
            // double quotes.
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            path += value[i];
        }
        fs::path folder;
        // "$HOME/" is 6 characters, so "$HOME/Music" leaves "Music". A bare "$HOME" has only 5,
        // and the minimum keeps substr within the text.
        if (path == "$HOME" || path.starts_with("$HOME/"))
            folder = home / path.substr(std::min<size_t>(path.size(), 6));
        else if (path.starts_with('/'))
            folder = path;
        else
            continue;
        folder = folder.lexically_normal();
        if (folder.filename().empty())
            folder = folder.parent_path();
        // An entry set to the home folder itself is how xdg-user-dirs marks a folder as switched
        // off, so it is not a place.
        if (folder == home.lexically_normal() || path.find('\0') != std::string::npos)
            continue;
        places.push_back({ NameOf(folder), folder });
    }
    return places;
}

// Each line is a URI, then optionally a space and a label. Spaces inside the URI are escaped as
// %20, so the first space ends it; a line whose URI names no local folder is skipped.
std::vector<Place> ParseGtkBookmarks(std::string_view text)
{
    std::vector<Place> places;
    for (std::string_view line : Lines(text)) {
        line = Trim(line);
        const size_t space = line.find(' ');
        const std::optional<fs::path> folder = FileUriFolder(line.substr(0, space));
        if (!folder)
            continue;
        const std::string_view label
            = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space + 1));
        places.push_back({ label.empty() ? NameOf(*folder) : std::string(label), *folder });
    }
    return places;
}

// Searches the text for bookmark tags instead of building an XML tree, so a file cut short still
// gives the bookmarks found before the cut.
std::vector<Place> ParseKdePlaces(std::string_view xbel)
{
    std::vector<Place> places;
    if (xbel.find("<xbel") == std::string_view::npos)
        return places;
    size_t pos = 0;
    for (;;) {
        const size_t start = xbel.find("<bookmark", pos);
        if (start == std::string_view::npos)
            break;
        const size_t tagEnd = xbel.find('>', start);
        if (tagEnd == std::string_view::npos)
            break;
        // Moves past this tag before any `continue`, so that each round advances.
        pos = tagEnd + 1;
        // "<bookmark" is 9 characters and holds no ">", so the tag's end found above guarantees
        // that this character exists.
        const char after = xbel[start + 9];
        if (after != ' ' && after != '\t' && after != '\n' && after != '>')
            continue; // <bookmark:icon ...> and the like
        const std::string_view tag = xbel.substr(start, tagEnd - start);
        // Without a closing tag the body runs to the end of the text.
        const size_t end = xbel.find("</bookmark>", pos);
        const std::string_view body
            = xbel.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        const std::optional<std::string_view> href = Attribute(tag, "href");
        if (!href)
            continue;
        // XML references are undone before the URI's escapes. In the other order "%26lt;" would
        // first become "&lt;" and then "<", naming a different folder.
        const std::optional<fs::path> folder = FileUriFolder(XmlText(*href));
        const std::optional<std::string_view> hidden = ElementText(body, "IsHidden");
        if (!folder || (hidden && Trim(*hidden) == "true"))
            continue;
        const std::optional<std::string_view> title = ElementText(body, "title");
        const std::string name = title ? XmlText(Trim(*title)) : std::string();
        places.push_back({ name.empty() ? NameOf(*folder) : name, *folder });
    }
    return places;
}

std::vector<Mount> ParseMountInfo(std::string_view text)
{
    std::vector<Mount> mounts;
    for (const std::string_view line : Lines(text)) {
        const std::vector<std::string_view> fields = Fields(line);
        // id, parent, major:minor, root, mount point, options, optional fields..., "-",
        // type, source, super options.
        const auto dash = std::find(fields.begin(), fields.end(), "-");
        // The optional fields vary in number, so type and source are found from the "-". In "36 35
        // 98:0 / /mnt/usb rw - ext4 /dev/sdb1 rw" it is field 6, and with "shared:1" before it,
        // field 7. It must come after the six fixed fields and have a type and a source behind it.
        if (fields.size() < 6 || dash == fields.end() || dash - fields.begin() < 6
            || fields.end() - dash < 3)
            continue;
        mounts.push_back(
            { fs::path(MountField(fields[4])), MountField(dash[1]), MountField(dash[2]) });
    }
    return mounts;
}

// Keeps mounts below the usual folders for removable and extra drives, or below a home folder that
// is not empty, unless their type is in the list.
std::vector<Place> UserVolumes(const std::vector<Mount>& mounts, const fs::path& home)
{
    static constexpr std::string_view kSystemTypes[] = { "autofs", "proc", "sysfs", "tmpfs",
        "devtmpfs", "devpts", "squashfs", "overlay", "cgroup", "cgroup2", "fuse.portal",
        "fuse.gvfsd-fuse", "binfmt_misc", "tracefs", "debugfs", "securityfs", "pstore", "mqueue",
        "hugetlbfs", "configfs", "bpf", "efivarfs", "nsfs", "ramfs", "rpc_pipefs" };
    std::vector<Place> places;
    std::vector<fs::path> seen; // mount points whose last mount has been looked at
    for (size_t i = mounts.size(); i-- > 0;) { // the last mount of a point counts
        const auto& mount = mounts[i];
        const fs::path point = mount.MountPoint.lexically_normal();
        if (std::find(seen.begin(), seen.end(), point) != seen.end())
            continue;
        // Recorded before the filters below, so a system mount on top hides the volume under it.
        // With autofs mounted first and ext4 later on the same point, the ext4 one decides and the
        // point is listed.
        seen.push_back(point);
        const bool userFolder = IsBelow(point, "/media") || IsBelow(point, "/run/media")
            || IsBelow(point, "/mnt") || (!home.empty() && IsBelow(point, home));
        const bool systemType
            = std::find(std::begin(kSystemTypes), std::end(kSystemTypes), mount.Type)
            != std::end(kSystemTypes);
        if (userFolder && !systemType)
            places.push_back({ NameOf(point), point });
    }
    // The walk went from last to first; this restores the order of the mount table.
    std::reverse(places.begin(), places.end());
    return places;
}

DesktopPlaces ReadDesktopPlaces(const fs::path& home, const fs::path& configHome,
    const fs::path& dataHome, std::string_view mountInfo)
{
    // The desktops' files are a few KiB; a larger one is not read.
    constexpr uint64_t kMaxPlacesFile = 1024 * 1024;
    // When ReadTextFile gives nothing the text is empty, from which the parsers get no places.
    const auto read = [](const fs::path& file) {
        return ReadTextFile(file, kMaxPlacesFile).value_or(std::string());
    };
    // Starts with the home folder, so neither list below can contain it.
    std::vector<fs::path> listed { home.lexically_normal() };
    // Filters one list and adds what it keeps to `listed`, so later calls drop the same folders.
    // The error code makes a folder that cannot be examined count as no directory instead of
    // throwing.
    const auto keep = [&listed](std::vector<Place> places) {
        std::vector<Place> kept;
        for (Place& place : places) {
            std::error_code ec;
            if (!fs::is_directory(place.Folder, ec)
                || std::find(listed.begin(), listed.end(), place.Folder) != listed.end())
                continue;
            listed.push_back(place.Folder);
            kept.push_back(std::move(place));
        }
        return kept;
    };
    DesktopPlaces places;
    // Must run before the bookmarks are filtered: a folder in both then appears as a user folder
    // only.
    places.UserFolders = keep(ParseUserDirs(read(configHome / "user-dirs.dirs"), home));
    std::vector<Place> bookmarks = ParseGtkBookmarks(read(configHome / "gtk-3.0" / "bookmarks"));
    std::vector<Place> kde = ParseKdePlaces(read(dataHome / "user-places.xbel"));
    // KDE's places go after GTK's, so for a folder in both the GTK label is the one kept.
    bookmarks.insert(bookmarks.end(), kde.begin(), kde.end());
    places.Bookmarks = keep(std::move(bookmarks));
    // Volumes do not pass through `keep`: they are not checked on disk, and one may repeat a
    // folder listed above.
    places.Volumes = UserVolumes(ParseMountInfo(mountInfo), home);
    return places;
}

} // namespace gamedata
