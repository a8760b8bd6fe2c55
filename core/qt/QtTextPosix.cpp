// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <string>

#include "core/qt/QtText.h"
#include "core/qt/QtTextEscapes.h"

namespace zabuki {

// Rebuilds a file name's bytes from a QString, the reverse of FromNativeBytes: ordinary characters
// are gathered and converted to UTF-8, and each escape gives back its single byte.
std::filesystem::path ToPath(const QString& path) {
  std::string bytes;
  QString run;  // characters between escapes, converted together
  const auto flush = [&] {
    bytes += run.toStdString();
    run.clear();
  };
  for (const QChar c : path) {
    if (IsEscape(c.unicode())) {
      // The gathered characters stand before this byte in the name, so they must be written first.
      flush();
      bytes += static_cast<char>(c.unicode() - kEscapeBase);
    } else {
      run += c;
    }
  }
  flush();
  return std::filesystem::path(bytes);
}

QString PathOfAddressBytes(const QByteArray& bytes) {
  return FromNativeBytes(
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace zabuki
