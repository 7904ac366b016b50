// The desktop's places read from its own files, given as text: the user's folders, GTK's
// and KDE's bookmarks, and the mounted volumes of a made-up mount table.
#include <DesktopPlaces.h>
#include <TempDir.h>
#include <gtest/gtest.h>

using namespace gamedata;
namespace fs = std::filesystem;

namespace gamedata {
// Shown by gtest when a comparison fails.
void PrintTo(const Place& place, std::ostream* out)
{
    *out << '"' << place.Name << "\" at " << place.Folder;
}
} // namespace gamedata

// The desktops' files are the Linux desktops': their paths are POSIX paths.
#ifndef _WIN32
namespace {

const fs::path kHome = "/home/me";

TEST(DesktopPlaces, UserDirs)
{
    const std::string text = "# This file is written by xdg-user-dirs-update\n"
                             "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                             "XDG_DOWNLOAD_DIR=\"$HOME/Downloads/\"\n"
                             "XDG_TEMPLATES_DIR=\"$HOME/\"\n" // turned off
                             "XDG_PUBLICSHARE_DIR=\"$HOME\"\n" // turned off
                             "XDG_DOCUMENTS_DIR=\"/data/My \\\"Docs\\\"\"\n"
                             "XDG_MUSIC_DIR=Music\n" // not quoted: not read
                             "XDG_PICTURES_DIR=\"Pictures\"\n" // relative: not read
                             "  XDG_VIDEOS_DIR = \"$HOME/Vidéos\"\r\n"
                             "OTHER_DIR=\"$HOME/Other\"\n";
    const std::vector<Place> want = {
        { "Desktop", "/home/me/Desktop" },
        { "Downloads", "/home/me/Downloads" },
        { "My \"Docs\"", "/data/My \"Docs\"" },
        { "Vidéos", "/home/me/Vidéos" },
    };
    EXPECT_EQ(ParseUserDirs(text, kHome), want);
    EXPECT_TRUE(ParseUserDirs("", kHome).empty());
}

TEST(DesktopPlaces, GtkBookmarks)
{
    const std::string text = "file:///home/me/Games\n"
                             "file:///mnt/games/Roller%20Coaster%20Tycoon Park%20copy labelled\n"
                             "sftp://server/home/me Server\n"
                             "file://otherhost/share\n"
                             "file://localhost/srv/\n"
                             "\n"
                             "file:///bad%00name\n";
    const std::vector<Place> want = {
        { "Games", "/home/me/Games" },
        { "Park%20copy labelled", "/mnt/games/Roller Coaster Tycoon" },
        { "srv", "/srv" },
    };
    EXPECT_EQ(ParseGtkBookmarks(text), want);
}

TEST(DesktopPlaces, KdePlaces)
{
    const std::string xbel = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE xbel>
<xbel xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">
 <bookmark href="file:///home/me">
  <title>Home</title>
  <info><metadata owner="http://freedesktop.org"><bookmark:icon name="user-home"/></metadata>
   <metadata owner="http://www.kde.org"><ID>1/0</ID><isSystemItem>true</isSystemItem></metadata></info>
 </bookmark>
 <bookmark href="remote:/"><title>Network</title></bookmark>
 <bookmark href="file:///mnt/Fun%20%26%20Games">
  <title>Fun &amp; Games &#233;&#x2603;</title>
 </bookmark>
 <bookmark href="file:///home/me/Hidden"><title>Hidden</title>
  <info><metadata owner="http://www.kde.org"><IsHidden>true</IsHidden></metadata></info>
 </bookmark>
 <bookmark href='file:///opt/untitled'></bookmark>
</xbel>
)";
    const std::vector<Place> want = {
        { "Home", "/home/me" },
        { "Fun & Games \xC3\xA9\xE2\x98\x83", "/mnt/Fun & Games" },
        { "untitled", "/opt/untitled" },
    };
    EXPECT_EQ(ParseKdePlaces(xbel), want);
    EXPECT_TRUE(ParseKdePlaces("<bookmark href=\"file:///x\">").empty()); // not XBEL
    EXPECT_TRUE(ParseKdePlaces("<xbel><bookmark href=\"file:///x\"").empty()); // cut short
}

// The lines of a made-up /proc/self/mountinfo: the system's own mounts, disks and a
// network share where a user keeps files, a name with escaped spaces, a mount point
// mounted over, and lines that are not mountinfo.
const std::string kMountInfo
    = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "23 22 0:21 / /proc rw,nosuid shared:2 - proc proc rw\n"
      "24 22 0:5 / /dev rw shared:3 - devtmpfs udev rw,size=8G\n"
      "25 22 8:2 / /boot rw,relatime shared:4 - ext4 /dev/sda2 rw\n"
      "26 22 0:30 / /run rw shared:5 - tmpfs tmpfs rw\n"
      "30 26 8:17 / /run/media/me/GAME\\040DISK rw shared:9 - vfat /dev/sdb1 rw\n"
      "31 22 8:33 / /mnt/games rw,relatime shared:10 master:1 - ext4 /dev/sdc1 rw\n"
      "32 22 0:40 / /mnt/nas rw - nfs4 nas:/export rw,vers=4.2\n"
      "33 22 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
      "34 22 0:41 / /home/me/remote rw - fuse.sshfs me@host: rw\n"
      "35 22 0:42 / /media/cdrom rw - autofs systemd-1 rw\n"
      "36 35 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
      "37 22 0:43 / /media/usb rw - vfat /dev/sdd1 rw\n"
      "38 22 0:44 / /media/usb rw - tmpfs tmpfs rw\n" // mounted over the stick
      "not a mountinfo line\n"
      "39 22 0:45 / /mnt/short rw -\n";

TEST(DesktopPlaces, MountTable)
{
    const std::vector<Mount> mounts = ParseMountInfo(kMountInfo);
    ASSERT_EQ(mounts.size(), 14u);
    EXPECT_EQ(mounts[0], (Mount { "/", "ext4", "/dev/sda1" }));
    EXPECT_EQ(mounts[5], (Mount { "/run/media/me/GAME DISK", "vfat", "/dev/sdb1" }));
    EXPECT_EQ(mounts[6], (Mount { "/mnt/games", "ext4", "/dev/sdc1" })); // optional fields

    const std::vector<Place> want = {
        { "GAME DISK", "/run/media/me/GAME DISK" },
        { "games", "/mnt/games" },
        { "nas", "/mnt/nas" },
        { "remote", "/home/me/remote" },
        { "cdrom", "/media/cdrom" },
    };
    EXPECT_EQ(UserVolumes(mounts, kHome), want);
    EXPECT_TRUE(UserVolumes(ParseMountInfo(""), kHome).empty());
}

// A made-up home's files read together: entries that point at nothing or at a file are
// left out, and so is a folder listed twice; the mounts are taken as the table says.
TEST(DesktopPlaces, AMadeUpHome)
{
    testsupport::TempDir dir;
    const fs::path home = dir.Path() / "home";
    for (const char* folder : { "Desktop", "Games", "Park" })
        fs::create_directories(home / folder);
    dir.Write("home/Downloads", "a file, not a folder");
    dir.Write("config/user-dirs.dirs",
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    dir.Write("config/gtk-3.0/bookmarks",
        "file://" + (home / "Games").string() + " My games\nfile://" + (home / "Gone").string()
            + "\nfile://" + home.string() + "\n");
    dir.Write("data/user-places.xbel",
        "<xbel><bookmark href=\"file://" + (home / "Games").string()
            + "\"><title>Games again</title></bookmark><bookmark href=\"file://"
            + (home / "Park").string() + "\"><title>Park</title></bookmark></xbel>");
    const DesktopPlaces places
        = ReadDesktopPlaces(home, dir.Path() / "config", dir.Path() / "data", kMountInfo);
    EXPECT_EQ(places.UserFolders, (std::vector<Place> { { "Desktop", home / "Desktop" } }));
    EXPECT_EQ(places.Bookmarks,
        (std::vector<Place> { { "My games", home / "Games" }, { "Park", home / "Park" } }));
    EXPECT_EQ(places.Volumes.size(), 4u); // the table's, less the one below /home/me
    // No files at all: no places, and nothing fails.
    const DesktopPlaces none = ReadDesktopPlaces(
        dir.Path() / "nobody", dir.Path() / "nothing", dir.Path() / "nothing", "");
    EXPECT_TRUE(none.UserFolders.empty() && none.Bookmarks.empty() && none.Volumes.empty());
}

} // namespace
#endif
