// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/place/ScreenFit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zabuki::ui {
namespace {

// Keeps a window's outer rectangle visible on the given screen areas. KeptOnScreen asks HomeArea
// for the area the rectangle belongs to, cuts the size to it, and lets Inside shift the rectangle
// only where needed. Areas and squared distances are worked out in 64 bits, since their products
// can exceed an int. CentredIn stands apart and does no fitting.
std::int64_t Area(const QRect& r) { return r.isEmpty() ? 0 : std::int64_t{r.width()} * r.height(); }

// Measures to the nearest edge on each axis, with 0 for an axis on which the point lies within the
// area. For x -10 and y 5 against an area from 0 to 99 both ways, dx is 10 and dy 0, which gives
// 100.
std::int64_t DistanceSquared(QPoint p, const QRect& area) {
  const std::int64_t dx = p.x() < area.left()    ? area.left() - p.x()
                          : p.x() > area.right() ? p.x() - area.right()
                                                 : 0;
  const std::int64_t dy = p.y() < area.top()      ? area.top() - p.y()
                          : p.y() > area.bottom() ? p.y() - area.bottom()
                                                  : 0;
  return dx * dx + dy * dy;
}

// Takes the area with the largest overlap, or, when none overlaps, the one nearest to the
// rectangle's centre. On a tie the earlier area wins. The list must not be empty, which
// KeptOnScreen checks first.
const QRect& HomeArea(const QRect& outer, std::span<const QRect> areas) {
  const QRect* best = &areas.front();
  std::int64_t bestOverlap = 0;
  for (const QRect& area : areas) {
    const std::int64_t overlap = Area(outer & area);
    if (overlap > bestOverlap) {
      best = &area;
      bestOverlap = overlap;
    }
  }
  if (bestOverlap > 0) return *best;
  std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
  for (const QRect& area : areas) {
    const std::int64_t d = DistanceSquared(outer.center(), area);
    if (d < nearest) {
      best = &area;
      nearest = d;
    }
  }
  return *best;
}

// The start that puts [start, start + length) inside [low, low + room) with the least shift.
int Inside(int start, int length, int low, int room) {
  // With low 0, room 100 and length 30, a start of 90 becomes 70 and a start of -5 becomes 0. The
  // outer max lets low win if the length exceeds the room.
  return std::max(low, std::min(start, low + room - length));
}

}  // namespace

// A size larger than the area sticks out evenly on both sides: width 120 in an area of 100 starts
// 10 to the left of it.
QRect CentredIn(QSize outer, const QRect& area) {
  return {area.left() + (area.width() - outer.width()) / 2,
          area.top() + (area.height() - outer.height()) / 2, outer.width(), outer.height()};
}

QRect KeptOnScreen(const QRect& outer, std::span<const QRect> areas) {
  if (areas.empty()) return outer;
  const QRect& area = HomeArea(outer, areas);
  QRect fitted(outer.topLeft(), QSize(std::min(outer.width(), area.width()),
                                      std::min(outer.height(), area.height())));
  const bool shrunk = fitted.size() != outer.size();
  // A rectangle that kept its size stays put while at least half of it shows. For 100 by 100 with
  // 50 columns visible, 2 * 5000 is not below 10000, so it stays; with 49 columns, 9800 is, and it
  // moves.
  if (shrunk || 2 * Area(fitted & area) < Area(fitted)) {
    fitted.moveTo(Inside(fitted.left(), fitted.width(), area.left(), area.width()),
                  Inside(fitted.top(), fitted.height(), area.top(), area.height()));
  }
  return fitted;
}

}  // namespace zabuki::ui
