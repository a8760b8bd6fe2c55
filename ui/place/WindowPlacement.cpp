// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/place/WindowPlacement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/NumberRules.h"
#include "ui/place/OuterPlace.h"
#include "ui/place/ScreenFit.h"

namespace zabuki::ui {
namespace {

// Far beyond any desktop, small enough that no pixel count overflows; the desktop's own size
// limits a stored measure afterwards.
constexpr double kLargestMeasure = 1.5e6;

std::optional<double> Measure(const std::u16string& text) {
  const std::optional<float> value = CoerceNumber(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return std::clamp(static_cast<double>(*value), -kLargestMeasure, kLargestMeasure);
}

// The outer rectangle the program last gave the window, the client size that comes with it, and
// the measures in twips it stands for (as a sheet file brought them in, where they give that
// rectangle). A Save writes those measures back while the window is where the program put it:
// a twips measure seldom falls on a whole pixel, and read back from the window it would change.
constexpr char kPlacedProperty[] = "zabukiPlaced";

struct Placed {
  QRect outer;
  QSize client;
  WindowGeometry measures;
};

// The measures a sheet file brought in; those that are no number are missing.
struct ReadMeasures {
  std::optional<double> top, left, width, height;
};

// A measure as read where it gives the pixel the window got, otherwise that pixel's own.
float Kept(std::optional<double> read, int px, int (Twips::*toPx)(double) const,
           double (Twips::*toTwips)(int) const, const Twips& twips) {
  if (read && (twips.*toPx)(*read) == px) return static_cast<float>(*read);
  return static_cast<float>((twips.*toTwips)(px));
}

void RecordPlaced(QWidget* window, const Twips& twips, const QRect& outer, const QMargins& frame,
                  const ReadMeasures& read) {
  WindowGeometry g;
  g.top = Kept(read.top, outer.top(), &Twips::ToPxY, &Twips::ToTwipsY, twips);
  g.left = Kept(read.left, outer.left(), &Twips::ToPxX, &Twips::ToTwipsX, twips);
  g.width = Kept(read.width, outer.width(), &Twips::ToPxX, &Twips::ToTwipsX, twips);
  g.height = Kept(read.height, outer.height(), &Twips::ToPxY, &Twips::ToTwipsY, twips);
  const QSize client = outer.size().shrunkBy(frame);
  window->setProperty(kPlacedProperty,
                      QVariantList{outer, client, g.top, g.left, g.width, g.height});
}

std::optional<Placed> PlacedOf(const QWidget* window) {
  const QVariantList v = window->property(kPlacedProperty).toList();
  if (v.size() != 6) return std::nullopt;
  WindowGeometry g;
  g.top = v[2].toFloat();
  g.left = v[3].toFloat();
  g.width = v[4].toFloat();
  g.height = v[5].toFloat();
  return Placed{v[0].toRect(), v[1].toSize(), g};
}

// A client of a Wayland compositor never learns where its window is.
bool PlaceUnknown() { return QGuiApplication::platformName().startsWith(u"wayland"); }

bool Near(int a, int b) { return std::abs(a - b) <= 1; }

std::vector<QRect> AvailableAreas() {
  std::vector<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    areas.push_back(screen->availableGeometry());
  }
  return areas;
}

}  // namespace

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const Twips twips = Twips::ForScreen(screen);
  PlaceOuter(window, [area, twips, window = QPointer<QWidget>(window)](const QRect& outer,
                                                                       const QMargins& frame) {
    const QRect target = CentredIn(outer.size(), area);
    if (window) RecordPlaced(window, twips, target, frame, {});
    return target;
  });
}

void CentreOver(QWidget* dialog, const QWidget* owner) {
  PlaceOuter(dialog, [owner = QPointer<const QWidget>(owner)](const QRect& outer, const QMargins&) {
    return owner ? CentredIn(outer.size(), owner->frameGeometry()) : outer;
  });
}

WindowGeometry OuterGeometry(const QWidget* window, const Twips& twips) {
  const QRect outer = window->frameGeometry();
  WindowGeometry g;
  g.top = static_cast<float>(twips.ToTwipsY(outer.top()));
  g.left = static_cast<float>(twips.ToTwipsX(outer.left()));
  g.height = static_cast<float>(twips.ToTwipsY(outer.height()));
  g.width = static_cast<float>(twips.ToTwipsX(outer.width()));
  const std::optional<Placed> placed = PlacedOf(window);
  if (!placed || window->isMaximized() || window->isMinimized() || window->isFullScreen()) return g;
  // Within a pixel of where the program put it (the rounding of a scaled desktop), the window
  // has not moved; on Wayland its place is only ever the one the program asked for.
  if (PlaceUnknown() ||
      (Near(outer.left(), placed->outer.left()) && Near(outer.top(), placed->outer.top()))) {
    g.top = placed->measures.top;
    g.left = placed->measures.left;
  }
  const QSize grown = window->size() - placed->client;
  if (Near(grown.width(), 0) && Near(grown.height(), 0)) {
    g.width = placed->measures.width;
    g.height = placed->measures.height;
  } else if (PlaceUnknown()) {
    // The compositor's frame is not the one the measures assumed: the user's resize is added.
    g.width = placed->measures.width + static_cast<float>(twips.ToTwipsX(grown.width()));
    g.height = placed->measures.height + static_cast<float>(twips.ToTwipsY(grown.height()));
  }
  return g;
}

void ApplyOuterGeometry(QWidget* window, const Twips& twips, const WindowGeometryText& stored) {
  if (window->isMinimized() || window->isMaximized() || window->isFullScreen()) {
    window->showNormal();
  }
  const std::optional<double> top = Measure(stored.top), left = Measure(stored.left);
  const std::optional<double> width = Measure(stored.width), height = Measure(stored.height);
  const QSize minimum = window->minimumSize();
  PlaceOuter(window, [=, twips = twips, window = QPointer<QWidget>(window)](const QRect& outer,
                                                                            const QMargins& frame) {
    QRect target = outer;
    if (top) target.moveTop(twips.ToPxY(*top));
    if (left) target.moveLeft(twips.ToPxX(*left));
    if (width) target.setWidth(twips.ToPxX(*width));
    if (height) target.setHeight(twips.ToPxY(*height));
    // The window never gets smaller than its minimum, so the desktop must hold that size.
    target.setSize(target.size().expandedTo(minimum.grownBy(frame)));
    target = KeptOnScreen(target, AvailableAreas());
    if (window) RecordPlaced(window, twips, target, frame, {top, left, width, height});
    return target;
  });
}

}  // namespace zabuki::ui
