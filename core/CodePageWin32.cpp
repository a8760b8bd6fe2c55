// Code page 932 through the Windows API.

#include <windows.h>

#include "CodePage.h"

namespace zabuki::cp932 {

namespace {
constexpr UINT kCodePage = 932;
}

std::optional<std::string> Encode(std::u16string_view text, std::size_t* failedAt) {
  if (text.empty()) return std::string();
  // Find the first character without a mapping, so the caller can name it.
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::size_t units = (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) ? 2 : 1;
    BOOL usedDefault = FALSE;
    char buffer[8];
    int n = WideCharToMultiByte(kCodePage, 0,
                                reinterpret_cast<LPCWCH>(text.data() + i), static_cast<int>(units),
                                buffer, sizeof buffer, nullptr, &usedDefault);
    if (n <= 0 || usedDefault) {
      if (failedAt) *failedAt = i;
      return std::nullopt;
    }
    i += units - 1;
  }
  int size = WideCharToMultiByte(kCodePage, 0, reinterpret_cast<LPCWCH>(text.data()),
                                 static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(kCodePage, 0, reinterpret_cast<LPCWCH>(text.data()),
                      static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::optional<std::u16string> Decode(std::string_view bytes, std::size_t* failedAt) {
  if (bytes.empty()) return std::u16string();
  int size = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                 static_cast<int>(bytes.size()), nullptr, 0);
  if (size <= 0) {
    // Find the offset of the first byte sequence that does not convert.
    std::size_t i = 0;
    while (i < bytes.size()) {
      int len = IsDBCSLeadByteEx(kCodePage, static_cast<BYTE>(bytes[i])) ? 2 : 1;
      if (i + len > bytes.size() ||
          MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data() + i, len, nullptr, 0) <= 0)
        break;
      i += static_cast<std::size_t>(len);
    }
    if (failedAt) *failedAt = i;
    return std::nullopt;
  }
  std::u16string out(static_cast<std::size_t>(size), u'\0');
  MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                      static_cast<int>(bytes.size()), reinterpret_cast<LPWSTR>(out.data()), size);
  return out;
}

bool Holds(char32_t codePoint) {
  if (codePoint >= 0x10000) return false;
  char16_t unit = static_cast<char16_t>(codePoint);
  return Encode(std::u16string_view(&unit, 1)).has_value();
}

}  // namespace zabuki::cp932
