// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "core/qt/QtText.h"

#include "core/qt/QtTextEscapes.h"

namespace zabuki {
namespace {

// The length of the valid UTF-8 sequence at bytes[i], or 0.
std::size_t Utf8Length(std::string_view bytes, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = at(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (i + length > bytes.size() || at(i + 1) < low || at(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  return length;
}

}  // namespace

QString FromNativeBytes(std::string_view bytes) {
  QString text;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = Utf8Length(bytes, i);
    if (length == 0) {
      text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i])));
      ++i;
      continue;
    }
    text += QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(length));
    i += length;
  }
  return text;
}

QString Shown(const QString& path) {
  QString shown = path;
  for (QChar& c : shown)
    if (IsEscape(c.unicode())) c = QChar(u'\uFFFD');
  return shown;
}

QString LocalPathOf(const QUrl& url, const QString& thisHost) {
  if (!url.isLocalFile()) return {};
  const QString host = url.host();
  if (!host.isEmpty() && host.compare(u"localhost", Qt::CaseInsensitive) != 0 &&
      host.compare(thisHost, Qt::CaseInsensitive) != 0)
    return {};
  // The path as its bytes: percent-encoded, every byte comes back as it was sent.
  return PathOfAddressBytes(
      QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

}  // namespace zabuki
