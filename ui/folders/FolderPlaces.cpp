/*
 * Collects the places for the dialog's left side and puts them into its list. FindDesktopPlaces
 * and FindGameFolders touch no widget and return plain names and folders, so they can run on
 * another thread; AddHomeAndFileSystem and AddSection create list items and belong on the GUI
 * thread. Items are appended, so the order of the calls is the order shown. A place carries its
 * folder and section as item data, a heading its section alone.
 */
#include "folders/FolderPlaces.h"

#include <DesktopPlaces.h>
#include <GameFolders.h>
#include <GameInstallations.h>
#include <HostFiles.h>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QListWidget>
#include <QStyle>
#include <ShownPath.h>
#include <WineGameHost.h>

namespace folderplaces {

namespace {

QString Text(const std::filesystem::path& path)
{
    // Decodes with QFile's name encoding, which HostPath applies the other way round.
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

std::filesystem::path HostPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::vector<FoundPlace> Found(const std::vector<gamedata::Place>& places)
{
    std::vector<FoundPlace> found;
    found.reserve(places.size());
    for (const gamedata::Place& place : places)
        found.push_back({ QString::fromStdString(place.Name), Text(place.Folder) });
    return found;
}

// A base folder of the desktop (XDG_CONFIG_HOME, XDG_DATA_HOME): the variable's value when
// absolute, else the default below the home.
std::filesystem::path XdgFolder(const char* variable, const QString& fallback)
{
    // An unset variable reads as an empty string, which is not absolute, so it takes the default
    // just as a relative value does: with the home /home/u, "/.config" gives /home/u/.config. The
    // fallback needs its leading '/', since it is appended as it is.
    const QString value = qEnvironmentVariable(variable);
    return HostPath(QDir::isAbsolutePath(value) ? value : QDir::homePath() + fallback);
}

QString Heading(Section section)
{
    switch (section) {
    case Section::Home:
        return {};
    case Section::UserFolders:
        return QStringLiteral("Folders");
    case Section::Bookmarks:
        return QStringLiteral("Bookmarks");
    case Section::Volumes:
        return QStringLiteral("Volumes");
    case Section::GameFolders:
        return QStringLiteral("Game folders");
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new section is not handled.
    return {};
}

QStyle::StandardPixmap Icon(Section section)
{
    switch (section) {
    case Section::Home:
    case Section::UserFolders:
    case Section::Bookmarks:
        return QStyle::SP_DirIcon;
    case Section::Volumes:
        return QStyle::SP_DriveHDIcon;
    case Section::GameFolders:
        return QStyle::SP_DirLinkIcon;
    }
    return QStyle::SP_DirIcon;
}

void AddPlace(QListWidget* list, Section section, const QString& name, const QString& folder,
    QStyle::StandardPixmap icon)
{
    auto* item = new QListWidgetItem(list->style()->standardIcon(icon), name, list);
    item->setData(kFolderRole, folder);
    item->setData(kSectionRole, static_cast<int>(section));
    item->setToolTip(QDir::toNativeSeparators(folder));
}

} // namespace

FoundPlaces FindDesktopPlaces()
{
    const std::optional<std::string> mounts
        = gamedata::ReadTextFile("/proc/self/mountinfo", 16 * 1024 * 1024);
    const gamedata::DesktopPlaces places = gamedata::ReadDesktopPlaces(HostPath(QDir::homePath()),
        XdgFolder("XDG_CONFIG_HOME", QStringLiteral("/.config")),
        XdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")), mounts.value_or(""));
    // The three lists have the same type, so they must stay in the order FoundPlaces declares
    // them: a swap would still compile.
    return { Found(places.UserFolders), Found(places.Bookmarks), Found(places.Volumes) };
}

std::vector<FoundPlace> FindGameFolders()
{
    std::vector<FoundPlace> found;
    for (const gamedata::GameInstallation& install :
        gamedata::FindGameInstallations(gamedata::ProcessWineEnvironment()))
        found.push_back(
            { QString::fromStdString(install.FoundBy), Text(gamedata::ShownPath(install.Folder)) });
    return found;
}

void AddHomeAndFileSystem(QListWidget* list)
{
    // Both entries share Section::Home, so their icons are given here; Icon would return the same
    // folder icon for both.
    AddPlace(list, Section::Home, QStringLiteral("Home"), QDir::homePath(), QStyle::SP_DirHomeIcon);
    AddPlace(list, Section::Home, QStringLiteral("File System"), QDir::rootPath(),
        QStyle::SP_DriveHDIcon);
}

void AddSection(QListWidget* list, Section section, const std::vector<FoundPlace>& places)
{
    if (places.empty())
        return;
    auto* heading = new QListWidgetItem(Heading(section), list);
    // Without flags the heading can be neither selected nor clicked as a place.
    heading->setFlags(Qt::NoItemFlags);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    heading->setData(kSectionRole, static_cast<int>(section));
    for (const FoundPlace& place : places)
        AddPlace(list, section, place.Name, place.Folder, Icon(section));
}

} // namespace folderplaces
