#pragma once
// Texts between the plain code (std::u16string) and Qt (QString).

#include <QString>
#include <QStringView>

#include <string_view>

namespace zabuki {

inline QString ToQString(std::u16string_view text) {
  return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

}  // namespace zabuki
