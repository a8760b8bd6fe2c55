// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Where a window's outer rectangle may stand on the desktop: rectangle arithmetic over the
// screens' available areas (the desktop less its panels), apart from any real screen.

#include <QRect>
#include <span>

namespace zabuki::ui {

// A rectangle of that size centred in the area; it may stand out of the area on every side.
QRect CentredIn(QSize outer, const QRect& area);

// The rectangle made to fit the desktop. It belongs to the area it overlaps most, or to the
// nearest one when it overlaps none. One that is wider or taller than that area is made the
// area's size and moved inside it; one that lies less than half in it is moved just inside.
// Anything else is kept as it is, also when it stands out of the area a little.
QRect KeptOnScreen(const QRect& outer, std::span<const QRect> areas);

}  // namespace zabuki::ui
