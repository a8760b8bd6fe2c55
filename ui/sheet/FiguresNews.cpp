// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/sheet/FiguresNews.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "core/Texts.h"
#include "core/qt/QtText.h"

namespace zabuki::ui {

// Joins the figures into one line of text and sets it as the focused widget's accessible
// description. Shown stores the line and queues a single Tell, so of several calls before the
// event loop runs only the latest is told. Tell compares it with told_ and restores a former
// holder before writing.
FiguresNews::FiguresNews(QWidget* window, const QLabel* totalCaption, const QLabel* averageCaption)
    : QObject(window),
      window_(window),
      totalCaption_(totalCaption),
      averageCaption_(averageCaption) {}

void FiguresNews::Shown(const QString& status, const QString& total, const QString& average) {
  QString news;
  if (!total.isEmpty()) {
    // The whole sheet is what the figures usually are; a range is said first.
    if (status != Q(texts::kAllSelected)) news = status.trimmed() + u' ';
    news += totalCaption_->text() + u' ' + total + u' ' + averageCaption_->text() + u' ' + average;
  }
  news_ = news;
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, &FiguresNews::Tell);
}

void FiguresNews::Tell() {
  pending_ = false;
  if (news_ == told_) return;
  // Counts as told even when no widget of this window has the focus.
  told_ = news_;
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus->window() != window_) focus = nullptr;
  if (holder_ && (holder_ != focus || news_.isEmpty())) {
    holder_->setAccessibleDescription(holderOwn_);
    holder_ = nullptr;
  }
  if (!focus || news_.isEmpty()) return;
  // Saving again for the same holder would keep old news as its own description.
  if (holder_ != focus) {
    holder_ = focus;
    holderOwn_ = focus->accessibleDescription();
  }
  focus->setAccessibleDescription(news_);
}

}  // namespace zabuki::ui
