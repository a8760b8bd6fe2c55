// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// zabuki as shipped, with one addition for bench/startup and the tests that start the program:
// when the window is first painted, the program prints the monotonic clock (nanoseconds), the
// window's title and the layout direction, and quits. The shipped program has no such probe.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

#include "app/Program.h"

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
      const QWidget* window = qobject_cast<const QWidget*>(watched);
      std::printf("window-title %s\n",
                  window != nullptr ? window->windowTitle().toUtf8().constData() : "");
      std::printf("layout-direction %s\n",
                  QGuiApplication::layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr");
      std::fflush(stdout);
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
  }

private:
  bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  return zabuki::app::RunProgram(
      argc, argv, [](QWidget* window) { window->installEventFilter(new FirstPaintProbe(window)); });
}
