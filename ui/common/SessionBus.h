#pragma once

// Qt's accessibility bridge asks for the desktop's D-Bus session bus as the application
// starts. With no bus to reach (no address set and no bus at $XDG_RUNTIME_DIR/bus, as under
// a bare X server or over ssh), libdbus starts a bus of its own through dbus-launch, which
// records the new bus in ~/.dbus/session-bus and in the runtime folder. This says instead
// that there is no session bus, so that none is started and nothing is written; a bus that
// is there is used as before. Called before the QApplication is made; does nothing on
// Windows.
void KeepFromStartingASessionBus();
