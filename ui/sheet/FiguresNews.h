// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Tells a screen reader of new figures. A label that changes is read only when it has the
// focus, which the total and average never have: so once the command has moved the focus, the
// control that holds it carries the new figures, "合計 55 平均 5.5", as its accessible
// description. A screen reader reads it with the field that has just taken the focus, or, when
// the focus stayed, as a change of the focused control. One control carries them at a time,
// and gets its own description back when another takes them over.

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace zabuki::ui {

class FiguresNews : public QObject {
  Q_OBJECT

public:
  // The captions are read before their figures.
  FiguresNews(QWidget* window, const QLabel* totalCaption, const QLabel* averageCaption);

  // The figures now shown; tells them when they differ from the last told, once the event loop
  // has run the rest of the command. An empty total tells nothing and takes the news back.
  void Shown(const QString& status, const QString& total, const QString& average);

private:
  void Tell();

  QWidget* window_;
  const QLabel* totalCaption_;
  const QLabel* averageCaption_;
  QString news_, told_;
  bool pending_ = false;
  QPointer<QWidget> holder_;
  QString holderOwn_;  // the holder's own description, given back when it passes the news on
};

}  // namespace zabuki::ui
