/*
 * Builds live Qt widgets from ControlSpec data. CreateControl drives the work: NewWidget picks the
 * widget class by kind and applies the look flags that belong to it, ApplyColours lays the spec's
 * colours over the platform palette, and the bold font, the pixel geometry and the accessibility
 * texts follow. The widget goes to the given parent, which owns and deletes it. SetBackground
 * paints a widget in the same way without a spec.
 */
#include "ControlFactory.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "QtText.h"

namespace zabuki::ui {
namespace {

QColor Colour(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// CreateControl dereferences the result at once, so each kind in use needs its own case here.
QWidget* NewWidget(const ControlSpec& spec, QWidget* parent) {
  const QString caption = Q(spec.caption);
  switch (spec.kind) {
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(caption, parent);
      box->setChecked(spec.look & kTicked);
      return box;
    }
    case ControlKind::Label: {
      auto* label = new QLabel(caption, parent);
      // Keeps Qt from guessing rich text, so a caption holding "<b>" shows those characters.
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      if (spec.look & kBordered) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
      }
      if (spec.look & kWrapped) {
        label->setWordWrap(true);
        // Replaces the vertical centring set above: wrapped lines start at the top edge.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      }
      return label;
    }
    case ControlKind::TextField: {
      auto* field = new QLineEdit(caption, parent);
      if (spec.look & kRightAligned) field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      return field;
    }
    case ControlKind::Grid:
      return new QTableWidget(parent);
    case ControlKind::Button: {
      auto* button = new QPushButton(caption, parent);
      // Inside a QDialog push buttons are auto-default, and Enter would then press one of them.
      button->setAutoDefault(false);
      return button;
    }
    case ControlKind::Frame:
      return new QGroupBox(caption, parent);
  }
  return nullptr;
}

// Starts from the widget's own palette, so a colour given as kPlatformColour leaves its roles
// untouched. The background role depends on what the widget class fills itself with: Button for a
// button, Base for fields and grids, Window for the rest.
void ApplyColours(QWidget* widget, const ControlSpec& spec) {
  QPalette palette = widget->palette();
  if (spec.background != kPlatformColour) {
    switch (spec.kind) {
      case ControlKind::Button:
        palette.setColor(QPalette::Button, Colour(spec.background));
        break;
      case ControlKind::TextField:
      case ControlKind::Grid:
        palette.setColor(QPalette::Base, Colour(spec.background));
        break;
      default:
        palette.setColor(QPalette::Window, Colour(spec.background));
        // Labels and the like leave their background to the parent; without this the Window colour
        // would not show.
        widget->setAutoFillBackground(true);
        break;
    }
  }
  if (spec.foreground != kPlatformColour) {
    // Widget classes draw text with different roles, so all three get the colour and the kind need
    // not be asked.
    palette.setColor(QPalette::WindowText, Colour(spec.foreground));
    palette.setColor(QPalette::Text, Colour(spec.foreground));
    palette.setColor(QPalette::ButtonText, Colour(spec.foreground));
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

QWidget* CreateControl(const ControlSpec& spec, QWidget* parent, const Twips& twips) {
  QWidget* widget = NewWidget(spec, parent);
  widget->setObjectName(QString::fromLatin1(spec.name));
  ApplyColours(widget, spec);
  if (spec.look & kBold) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
  }
  widget->setGeometry(twips.ToPx(spec.place));
  // Comes after the font and the geometry: it measures the text in its final, possibly bold, font
  // and replaces only the size, keeping the position.
  if (spec.look & kSizedToText) widget->adjustSize();
  if (!spec.accessibleName.empty()) widget->setAccessibleName(Q(spec.accessibleName));
  if (!spec.accessibleDescription.empty()) {
    widget->setAccessibleDescription(Q(spec.accessibleDescription));
  }
  return widget;
}

}  // namespace zabuki::ui
