// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A memo as show writes it: UTF-8 that keeps show's columns apart and never steers a terminal.

#include <string>
#include <string_view>

namespace zabuki::cli {

// Tab, line feed and carriage return as \t, \n and \r; every other control character (U+0000 to
// U+001F, U+007F to U+009F) as \xHH or \u00HH. A memo read from a sheet file holds no "\" (the
// file keeps it as the yen sign), so an escape can mean nothing else.
std::string ShownText(std::u16string_view text);

}  // namespace zabuki::cli
