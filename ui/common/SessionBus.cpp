#include "common/SessionBus.h"

#include <QFileInfo>
#include <QtGlobal>

void KeepFromStartingASessionBus()
{
#ifndef Q_OS_WIN
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return; // the user's bus, which libdbus finds there by itself
    // An address of no known kind: libdbus cannot connect, and starts nothing.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
#endif
}
