// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The main window's outer place and size, in twips, as a sheet file stores them.

#include "core/SheetState.h"
#include "sheetfile/SheetFile.h"
#include "ui/place/Twips.h"

class QWidget;

namespace zabuki::ui {

void CentreOnScreen(QWidget* window);
// The dialog's outer rectangle centred over the owner's; it may fall partly off the screen.
void CentreOver(QWidget* dialog, const QWidget* owner);

WindowGeometry OuterGeometry(const QWidget* window, const Twips& twips);

// The window's place and size follow its frame: each is applied once the frame around the window
// is known (see OuterPlace.h), so that the outer rectangle is the one asked for.
//
// Top, Left, Width, Height in that order, each a change of its own that the window's resize
// handling sees at once. A measure that is not a number keeps the window's value. The result is
// kept on the desktop: no larger than the available area of its screen, and moved inside it when
// it would lie mostly off it.
void ApplyOuterGeometry(QWidget* window, const Twips& twips, const WindowGeometryText& stored);

}  // namespace zabuki::ui
