#pragma once

class QStyle;

// The application's style, except that a non-editable combo box drops down a plain list
// that shows the box's number of visible items (Fusion and some other styles show a menu
// of every item instead). One instance serves every box of an application object and goes
// with it; a later application object gets a new one. A proxy style does this at a
// fraction of a style sheet's cost at start-up.
QStyle* ListPopupStyle();
