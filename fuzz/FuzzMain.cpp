// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The libFuzzer entry of one target; ZABUKI_FUZZ_TARGET names its property in kTargets.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/properties/Properties.h"

namespace {

zabuki::fuzz::Finding (*Check())(std::string_view) {
  for (const auto& target : zabuki::fuzz::kTargets)
    if (target.name == ZABUKI_FUZZ_TARGET) return target.check;
  std::fprintf(stderr, "no fuzz property named %s\n", ZABUKI_FUZZ_TARGET);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto check = Check();
  if (auto finding = check(std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::fprintf(stderr, "property of %s fails: %s\n", ZABUKI_FUZZ_TARGET, finding->c_str());
    std::abort();  // libFuzzer saves the input as a crash
  }
  return 0;
}
