// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/place/OuterPlace.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

namespace zabuki::ui {
namespace {

void Apply(QWidget* window, const QRect& outer, const QMargins& frame) {
  const QRect client = outer.marginsRemoved(frame);
  // move() places the frame as far as Qt knows it; the client lands where the frame asks.
  const auto moveClient = [window](QPoint to) {
    window->move(to - (window->geometry().topLeft() - window->frameGeometry().topLeft()));
  };
  moveClient({window->geometry().left(), client.top()});
  moveClient({client.left(), window->geometry().top()});
  window->resize(client.width(), window->height());
  window->resize(window->width(), client.height());
}

// The rules given so far, kept until the window is first exposed.
class PendingPlace : public QObject {
public:
  static constexpr const char* kName = "zabuki-pending-place";

  static PendingPlace* Of(const QWidget* window) {
    return dynamic_cast<PendingPlace*>(
        window->findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
  }

  PendingPlace(QWidget* window, const QMargins& guess)
      : QObject(window), window_(window), start_(window->geometry()), guess_(guess) {
    setObjectName(QString::fromLatin1(kName));
    window->windowHandle()->installEventFilter(this);
  }

  void Add(OuterRule rule) {
    rules_.push_back(std::move(rule));
    Run(guess_);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* handle = static_cast<QWindow*>(watched);
    if (event->type() != QEvent::Expose || !handle->isExposed()) return false;
    handle->removeEventFilter(this);
    setParent(nullptr);  // done: a later rule finds the frame known
    deleteLater();
    const QMargins frame = handle->frameMargins();
    if (frame != guess_) Run(frame);
    return false;
  }

private:
  void Run(const QMargins& frame) {
    QRect outer = start_.marginsAdded(frame);
    for (const OuterRule& rule : rules_) outer = rule(outer, frame);
    Apply(window_, outer, frame);
  }

  QWidget* window_;
  QRect start_;  // the client rectangle before the first rule
  QMargins guess_;
  std::vector<OuterRule> rules_;
};

QMargins GuessedFrame(const QWidget* window) {
  const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
  const QWindow* handle = owner ? owner->windowHandle() : nullptr;
  return handle ? handle->frameMargins() : QMargins();
}

}  // namespace

void PlaceOuter(QWidget* window, OuterRule rule) {
  window->winId();  // the native window: some platforms know the frame from here on
  QWindow* handle = window->windowHandle();
  PendingPlace* pending = PendingPlace::Of(window);
  const QMargins frame = handle->frameMargins();
  if (!pending && (handle->isExposed() || !frame.isNull())) {
    Apply(window, rule(window->frameGeometry(), frame), frame);
    return;
  }
  if (!pending) pending = new PendingPlace(window, GuessedFrame(window));
  pending->Add(std::move(rule));
}

}  // namespace zabuki::ui
