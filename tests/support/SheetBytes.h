// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// How every sheet file starts, in code page 932 bytes, for tests that write files byte by byte.

#include <string_view>

namespace zabuki::test {

// 【ざぶきのすけ】
inline constexpr std::string_view kSignatureBytes =
    "\x81\x79\x82\xb4\x82\xd4\x82\xab\x82\xcc\x82\xb7\x82\xaf\x81\x7a";
// 【ざぶきのすけ】Ver.1.0 and its line end: the first line a writer puts down.
inline constexpr std::string_view kFirstLineBytes =
    "\x81\x79\x82\xb4\x82\xd4\x82\xab\x82\xcc\x82\xb7\x82\xaf\x81\x7aVer.1.0\r\n";

}  // namespace zabuki::test
