// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Turning fuzz bytes into the inputs of the number rules.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zabuki::fuzz {

// ASCII bytes stand for themselves, so seeds stay readable; every other byte picks one of the
// characters that sit close to the number grammar or to text handling: full-width digits and
// signs, other blanks and line breaks, a lone surrogate, kana and kanji.
std::u16string TextFromBytes(std::string_view bytes);

// A double or a single made of the first bytes, when there are enough of them.
std::optional<double> DoubleFromBytes(std::string_view bytes);
std::optional<float> FloatFromBytes(std::string_view bytes);

// Printable form of a text for a finding: ASCII as is, anything else as \uXXXX.
std::string Printable(std::u16string_view text);
std::string Printable(double value);

}  // namespace zabuki::fuzz
