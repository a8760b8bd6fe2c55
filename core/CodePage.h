#pragma once
// Conversion between UTF-16 and code page 932 (the Japanese ANSI code page). The system's own
// converter does the work: iconv "CP932" on Linux, the Windows API under _WIN32.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zabuki::cp932 {

// Bytes of the text, or nothing when a character has no mapping; failedAt (if given) then gets
// the index (in UTF-16 units) of the first such character.
std::optional<std::string> Encode(std::u16string_view text, std::size_t* failedAt = nullptr);

// The text of the bytes, or nothing when they are not valid code page 932; failedAt (if given)
// then gets the byte offset of the first invalid sequence.
std::optional<std::u16string> Decode(std::string_view bytes, std::size_t* failedAt = nullptr);

// Whether the code page holds the character (one code point).
bool Holds(char32_t codePoint);

}  // namespace zabuki::cp932
