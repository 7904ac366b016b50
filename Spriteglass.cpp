#include <GameHost.h>
#include <QApplication>
#include <about/About.h>
#include <common/SessionBus.h>
#include <main/Main.h>

int main(int argc, char* argv[])
{
    KeepFromStartingASessionBus();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Spriteglass"));
    // Desktops match the running window to its .desktop file (and so to its icon) by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.spriteglass.Spriteglass"));
    TMainForm mainForm(gamedata::CreatePlatformGameHost());
    TAboutBox aboutBox(&mainForm);
    mainForm.show();
    return QApplication::exec();
}
