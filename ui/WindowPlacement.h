#pragma once
// The main window's outer place and size, in twips, as a sheet file stores them.

#include "SheetFile.h"
#include "SheetState.h"
#include "Twips.h"

class QWidget;

namespace zabuki::ui {

void CentreOnScreen(QWidget* window);
// The dialog's outer rectangle centred over the owner's; it may fall partly off the screen.
void CentreOver(QWidget* dialog, const QWidget* owner);

WindowGeometry OuterGeometry(const QWidget* window, const Twips& twips);

// Top, Left, Width, Height in that order, each a change of its own that the window's resize
// handling sees at once. A measure that is not a number keeps the window's value; a place that
// would put the window on no screen at all keeps it where it is.
void ApplyOuterGeometry(QWidget* window, const Twips& twips, const WindowGeometryText& stored);

}  // namespace zabuki::ui
