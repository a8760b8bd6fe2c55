// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A text that would be cut off at the edge of its room in the face it is given is drawn in the
// same face made smaller, step by step, down to the smallest that is still readable.

#include <QFont>
#include <functional>

class QFontMetrics;
class QString;

namespace zabuki::ui {

inline constexpr double kSmallestReadablePoints = 6.0;

struct FittingFace {
  QFont font;         // the largest face tried that fits, or the smallest readable one
  bool fits = false;  // whether the text fits its room in that face
};

// room gives the pixels the text has in a face, for boxes whose margins follow their face.
FittingFace FitFace(QFont font, const QString& text,
                    const std::function<int(const QFontMetrics&)>& room);

}  // namespace zabuki::ui
