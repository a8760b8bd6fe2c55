#pragma once
// UTF-8 <-> UTF-16 for the command-line tool and tests. Invalid input becomes U+FFFD.

#include <string>
#include <string_view>

namespace zabuki {

std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);

}  // namespace zabuki
