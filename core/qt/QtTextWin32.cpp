// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "core/qt/QtText.h"
#include "core/qt/QtTextEscapes.h"

namespace zabuki {

std::filesystem::path ToPath(const QString& path) {
  return std::filesystem::path(path.toStdWString());
}

QString PathOfAddressBytes(const QByteArray& bytes) {
  // Names are UTF-16 here, and an address holds them as UTF-8; file:///C:/x names C:/x.
  QString path = QString::fromUtf8(bytes);
  if (path.size() >= 3 && path[0] == u'/' && path[2] == u':') path.remove(0, 1);
  return path;
}

}  // namespace zabuki
