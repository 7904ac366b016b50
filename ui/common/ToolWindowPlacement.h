#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// Where a tool window opens: on the owner's screen, covering neither the owner nor any other
// tool window of the owner that is open, while the screen has room for it.
//
// Every part of the screen those windows leave free is tried (keeping a small gap to each
// of them), the tool in each at its full size where that fits, else narrowed or shortened
// to the room, down to its least size; within its part it sits as near the owner as it
// can, top-aligned with it where the part allows. The tool takes the place that shows the
// most of it, a place beside the owner counted whole, one below or above it at 7 tenths and
// one elsewhere at half; between places that score the same, the one nearest the owner
// wins, then the one whose top is nearest the owner's, then the right of the owner, its
// left, below and above it. When no part holds
// even the least size, the open tool windows are allowed to be covered, then the owner
// too; whatever is chosen lies on the screen.
struct ToolWindowRoom {
    QRect Available; // the screen's available area
    QRect Owner; // the owner's frame
    std::vector<QRect> Taken; // the frames of the owner's other open tool windows
    QMargins Frame; // the frame around a window's client area, as the owner has it
    QSize Size; // the tool's client size, wanted
    QSize Least; // the tool's least client size
};
inline constexpr int kToolWindowGap = 8;

// The tool's frame as placed.
QRect PlaceToolWindow(const ToolWindowRoom& room);

// Places a tool window as above, the first time it is shown: only a shown owner knows the
// size of its frame, so this runs from the tool's first show. Does nothing without an owner
// or a screen.
void PlaceBesideOwner(QWidget& tool, const QWidget* owner);
