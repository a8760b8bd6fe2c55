// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/ShownText.h"

#include "core/Utf.h"

namespace zabuki::cli {

// Converts each stretch between control characters to UTF-8 in one go, which keeps surrogate pairs
// whole, and writes an escape for each control.
std::string ShownText(std::u16string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  std::size_t plainFrom = 0;
  for (std::size_t k = 0; k <= text.size(); ++k) {
    const char16_t c = k < text.size() ? text[k] : u'\0';
    // The length test tells a real U+0000, shown as \x00, from the zero past the end that only
    // flushes the last stretch.
    const bool control = k < text.size() && (c < 0x20 || (c >= 0x7F && c <= 0x9F));
    if (!control && k < text.size()) continue;
    shown += ToUtf8(text.substr(plainFrom, k - plainFrom));
    plainFrom = k + 1;
    if (!control) break;
    if (c == u'\t') {
      shown += "\\t";
    } else if (c == u'\n') {
      shown += "\\n";
    } else if (c == u'\r') {
      shown += "\\r";
    } else {
      shown += c < 0x80 ? "\\x" : "\\u00";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xF];
    }
  }
  return shown;
}

}  // namespace zabuki::cli
