#include "ui/place/WindowPlacement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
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
  PlaceOuter(window,
             [area](const QRect& outer, const QMargins&) { return CentredIn(outer.size(), area); });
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
  return g;
}

void ApplyOuterGeometry(QWidget* window, const Twips& twips, const WindowGeometryText& stored) {
  if (window->isMinimized() || window->isMaximized() || window->isFullScreen()) {
    window->showNormal();
  }
  const std::optional<double> top = Measure(stored.top), left = Measure(stored.left);
  const std::optional<double> width = Measure(stored.width), height = Measure(stored.height);
  const QSize minimum = window->minimumSize();
  PlaceOuter(window, [=, twips = twips](const QRect& outer, const QMargins& frame) {
    QRect target = outer;
    if (top) target.moveTop(twips.ToPxY(*top));
    if (left) target.moveLeft(twips.ToPxX(*left));
    if (width) target.setWidth(twips.ToPxX(*width));
    if (height) target.setHeight(twips.ToPxY(*height));
    // The window never gets smaller than its minimum, so the desktop must hold that size.
    target.setSize(target.size().expandedTo(minimum.grownBy(frame)));
    return KeptOnScreen(target, AvailableAreas());
  });
}

}  // namespace zabuki::ui
