// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Code page 932 through the Windows API.

#include <windows.h>

#include "core/CodePage.h"
#include "core/Utf.h"

namespace zabuki::cp932 {

namespace {

constexpr UINT kCodePage = 932;
// No best fit: "é" must be refused, not written as "e".
constexpr DWORD kEncodeFlags = WC_NO_BEST_FIT_CHARS;

// The byte count of the text's code, or 0 when a character has none.
int EncodedSize(const char16_t* text, std::size_t units, char* out, int outSize) {
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(kCodePage, kEncodeFlags, reinterpret_cast<LPCWCH>(text),
                                    static_cast<int>(units), out, outSize, nullptr, &usedDefault);
  return usedDefault ? 0 : n;
}

}  // namespace

std::optional<std::string> native::Encode(std::u16string_view text, std::size_t* failedAt) {
  if (text.empty()) return std::string();
  const int size = EncodedSize(text.data(), text.size(), nullptr, 0);
  if (size > 0) {
    std::string out(static_cast<std::size_t>(size), '\0');
    if (EncodedSize(text.data(), text.size(), out.data(), size) == size) return out;
  }
  // Find the first character without a mapping, so the caller can name it.
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const std::size_t units = IsHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
    char buffer[8];
    if (EncodedSize(text.data() + i, units, buffer, sizeof buffer) <= 0) break;
    i += units - 1;
  }
  if (failedAt) *failedAt = i < text.size() ? i : 0;
  return std::nullopt;
}

std::optional<std::u16string> native::Decode(std::string_view bytes, std::size_t* failedAt) {
  if (bytes.empty()) return std::u16string();
  const int size = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                       static_cast<int>(bytes.size()), nullptr, 0);
  if (size <= 0) {
    // Find the offset of the first byte sequence that does not convert.
    std::size_t i = 0;
    while (i < bytes.size()) {
      const std::size_t len = IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
      if (i + len > bytes.size() ||
          MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data() + i,
                              static_cast<int>(len), nullptr, 0) <= 0)
        break;
      i += len;
    }
    if (failedAt) *failedAt = i;
    return std::nullopt;
  }
  std::u16string out(static_cast<std::size_t>(size), u'\0');
  MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                      reinterpret_cast<LPWSTR>(out.data()), size);
  return out;
}

std::optional<std::size_t> native::DecodeInto(std::string_view bytes, std::u16string& out) {
  if (bytes.empty()) return 0;
  std::size_t taken = bytes.size();
  if (MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                          static_cast<int>(bytes.size()), nullptr, 0) <= 0)
    (void)native::Decode(bytes, &taken);  // only for the offset of the first bad sequence
  if (taken == 0) return 0;
  const int size = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                       static_cast<int>(taken), nullptr, 0);
  const std::size_t base = out.size();
  out.resize(base + static_cast<std::size_t>(size));
  MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(taken),
                      reinterpret_cast<LPWSTR>(out.data() + base), size);
  return taken;
}

bool native::Available() { return IsValidCodePage(kCodePage) != 0; }

}  // namespace zabuki::cp932
