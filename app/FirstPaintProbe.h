#pragma once
// For bench/startup only: with ZABUKI_FIRST_PAINT_PROBE in the environment, the program prints
// the monotonic clock (nanoseconds) when its window is first painted, then quits.

class QWidget;

namespace zabuki::app {

void WatchFirstPaintIfAsked(QWidget* window);

}  // namespace zabuki::app
