#pragma once

class QWidget;

// What every tool window does with the keyboard focus and Escape, set up by one call each
// from the window's constructor.

// Escape closes the window, unless a list or a completer's popup is open: then Escape
// closes only that.
void CloseOnEscape(QWidget& window);

// When the window is closed while it is the active window, the window that was active when
// it was shown (the main window, or the tool window it was opened from) becomes active
// again, if it is still open; otherwise the system would choose, which is usually the main
// window whatever the window was opened from.
void ReturnFocusToOpener(QWidget& window);
