#pragma once

class QWidget;

// Places a tool window beside its owner window the first time it is shown: to the right of
// the owner when the screen has room there, else to the left, else narrowed to the wider
// side's room (down to the tool's least width); top-aligned with the owner and kept on the
// owner's screen. Only a shown owner knows the size of its frame, so this runs from the
// tool's first show. Does nothing without an owner or a screen.
void PlaceBesideOwner(QWidget& tool, const QWidget* owner);
