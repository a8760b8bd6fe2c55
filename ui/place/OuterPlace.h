// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Places a top-level window by its outer rectangle, frame included. A platform that frames
// windows through a window manager (X11) tells the frame only once the shown window has been
// framed: until then the place is applied with the frame guessed (the owner's, or none), and
// applied once more with the real frame when the window is first exposed, before it is painted.
// Where the frame is known, the place is applied at once.

#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

namespace zabuki::ui {

// The outer rectangle a window is to take, from the one it would have so far and its frame.
using OuterRule = std::function<QRect(const QRect& outer, const QMargins& frame)>;

// Rules given before the frame is known are applied again, in the same order, with the real
// frame. Top, left, width and height are each a change of their own, in that order.
void PlaceOuter(QWidget* window, OuterRule rule);

}  // namespace zabuki::ui
