/*
 * Centres windows and converts the main window's outer rectangle between pixels and the twips of a
 * sheet file. OuterGeometry reads the rectangle for storing; ApplyOuterGeometry takes the stored
 * texts, parses each with Measure and moves or resizes by those that are numbers. Positions and
 * sizes mean the window with its frame, so the frame has to be subtracted wherever Qt wants a
 * client size.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

#include "NumberRules.h"

namespace zabuki::ui {
namespace {

// Far beyond any desktop, small enough that no pixel count overflows.
constexpr double kLargestMeasure = 1.5e6;

// Gives nothing for text that is no number or not finite, so the caller can keep the present
// value. Others are clamped: 2000000 becomes 1500000.
std::optional<double> Measure(const std::u16string& text) {
  const std::optional<float> value = CoerceNumber(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return std::clamp(static_cast<double>(*value), -kLargestMeasure, kLargestMeasure);
}

bool OnSomeScreen(const QRect& rect) {
  const auto screens = QGuiApplication::screens();
  return std::any_of(screens.begin(), screens.end(),
                     [&](const QScreen* s) { return s->geometry().intersects(rect); });
}

// The outer size, with the frame the platform puts around the window as far as it is known
// before the window is shown.
QSize OuterSize(QWidget* window) {
  // Asking for the id forces the native window into being, which lets the platform report a frame
  // before the first show.
  window->winId();
  return window->frameGeometry().size();
}

}  // namespace

// Uses the full screen area, task bars included. An outer size of 800 x 600 on a 1920 x 1080
// screen at 0,0 lands at 560,240. Without a screen the window stays put.
void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize outer = OuterSize(window);
  window->move(area.left() + (area.width() - outer.width()) / 2,
               area.top() + (area.height() - outer.height()) / 2);
}

void CentreOver(QWidget* dialog, const QWidget* owner) {
  const QRect over = owner->frameGeometry();
  const QSize outer = OuterSize(dialog);
  dialog->move(over.left() + (over.width() - outer.width()) / 2,
               over.top() + (over.height() - outer.height()) / 2);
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
  // Minimized, maximized and full-screen windows do not have the frame and size of a normal one,
  // which the steps below measure and change.
  if (window->isMinimized() || window->isMaximized() || window->isFullScreen()) {
    window->showNormal();
  }
  const std::optional<double> top = Measure(stored.top), left = Measure(stored.left);
  const std::optional<double> width = Measure(stored.width), height = Measure(stored.height);

  const QRect frame = window->frameGeometry();
  // resize() takes the client size while the file stores the outer one. With a frame of 816 x 639
  // around a client area of 800 x 600, extra is 16 x 39, and a stored width of 500 pixels becomes
  // a client width of 484.
  const QSize extra = frame.size() - window->size();  // the frame around the client area
  QRect target = frame;
  if (top) target.moveTop(twips.ToPxY(*top));
  if (left) target.moveLeft(twips.ToPxX(*left));
  if (width) target.setWidth(std::max(0, twips.ToPxX(*width)));
  if (height) target.setHeight(std::max(0, twips.ToPxY(*height)));
  // Tests the complete target, new size included, before the window is touched. Failing it drops
  // only the position; width and height still apply.
  const bool place = OnSomeScreen(target);

  // Each step asks the window afresh for the other coordinate, since the handling of the step
  // before may have changed it.
  if (place && top) window->move(window->frameGeometry().left(), target.top());
  if (place && left) window->move(target.left(), window->frameGeometry().top());
  if (width) window->resize(target.width() - extra.width(), window->height());
  if (height) window->resize(window->width(), target.height() - extra.height());
}

}  // namespace zabuki::ui
