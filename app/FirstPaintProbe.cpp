/*
 * Times the first paint of the window by filtering its events, but only when the environment
 * variable is set and not empty. The filter sees a paint event before the window handles it, so
 * the printed time is the start of that paint.
 */
#include "app/FirstPaintProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace zabuki::app {
namespace {

class FirstPaintProbe : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      std::printf("first-paint-ns %lld\n",
                  static_cast<long long>(std::chrono::nanoseconds(now).count()));
      std::fflush(stdout);
      // Queued, so the event being filtered is handled before the loop ends.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
  }

private:
  bool seen_ = false;
};

}  // namespace

void WatchFirstPaintIfAsked(QWidget* window) {
  if (qEnvironmentVariableIsEmpty("ZABUKI_FIRST_PAINT_PROBE")) return;
  // The window is the probe's parent and deletes it.
  window->installEventFilter(new FirstPaintProbe(window));
}

}  // namespace zabuki::app
