// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/design/ControlFactory.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/qt/QtText.h"
#include "sheetfile/SheetFile.h"
#include "ui/widgets/CaptionFrame.h"
#include "ui/widgets/KeyRuledField.h"

namespace zabuki::ui {
namespace {

QColor Colour(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

QWidget* NewWidget(const ControlDef& def, QWidget* parent) {
  const QString caption = Q(def.caption);
  switch (def.kind) {
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(caption, parent);
      box->setChecked(def.look & kTicked);
      return box;
    }
    case ControlKind::Label: {
      auto* label = new QLabel(caption, parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      if (def.look & kBordered) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
      }
      if (def.look & kWrapped) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      }
      return label;
    }
    case ControlKind::TextField: {
      QLineEdit* field = def.look & kKeysOnly ? new KeyRuledField(parent) : new QLineEdit(parent);
      field->setText(caption);
      if (def.look & kRightAligned) field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // A field holds the longest line a sheet file may hold, so that nothing a file brought in
      // is cut on its way through the window (the default of 32767 characters would).
      field->setMaxLength(static_cast<int>(kMaxLineBytes));
      if (!(def.look & kKeysOnly)) {
        // A memo may be that long: the field lays it out whole at every change, and shaping
        // that Japanese and Latin text do not need (kerning, ligatures) is nearly half of it.
        // Scripts that need shaping to be legible still get it.
        QFont font = field->font();
        font.setStyleStrategy(QFont::PreferNoShaping);
        field->setFont(font);
      }
      return field;
    }
    case ControlKind::Grid:
      return new QTableWidget(parent);
    case ControlKind::Button: {
      auto* button = new QPushButton(caption, parent);
      button->setAutoDefault(false);
      return button;
    }
    case ControlKind::Frame:
      return new CaptionFrame(caption, parent);
  }
  return nullptr;
}

void ApplyColours(QWidget* widget, const ControlDef& def) {
  // The application's fixed palette, whole: a control with no colour of its own shows the
  // platform's colours, not the green or yellow of the window or frame it stands on.
  QPalette palette = QApplication::palette();
  palette.setResolveMask(~QPalette::ResolveMask(0));
  if (def.background != kPlatformColour) {
    switch (def.kind) {
      case ControlKind::Button:
        palette.setColor(QPalette::Button, Colour(def.background));
        break;
      case ControlKind::CheckBox:
        // A check box fills its background with its Button role.
        palette.setColor(QPalette::Button, Colour(def.background));
        palette.setColor(QPalette::Window, Colour(def.background));
        widget->setAutoFillBackground(true);
        break;
      case ControlKind::TextField:
      case ControlKind::Grid:
        palette.setColor(QPalette::Base, Colour(def.background));
        break;
      default:
        palette.setColor(QPalette::Window, Colour(def.background));
        widget->setAutoFillBackground(true);
        break;
    }
  }
  if (def.foreground != kPlatformColour) {
    palette.setColor(QPalette::WindowText, Colour(def.foreground));
    palette.setColor(QPalette::Text, Colour(def.foreground));
    palette.setColor(QPalette::ButtonText, Colour(def.foreground));
  }
  widget->setPalette(palette);
}

}  // namespace

void SetBackground(QWidget* widget, std::uint32_t rgb) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, Colour(rgb));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QWidget* CreateControl(const ControlDef& def, QWidget* parent, const Twips& twips) {
  QWidget* widget = NewWidget(def, parent);
  widget->setObjectName(QString::fromLatin1(def.name));
  ApplyColours(widget, def);
  if (def.look & kBold) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
  }
  widget->setGeometry(twips.ToPx(def.place));
  if (def.look & kSizedToText) widget->adjustSize();
  if (!def.accessibleName.empty()) widget->setAccessibleName(Q(def.accessibleName));
  if (!def.accessibleDescription.empty()) {
    widget->setAccessibleDescription(Q(def.accessibleDescription));
  }
  return widget;
}

}  // namespace zabuki::ui
