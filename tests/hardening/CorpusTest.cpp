// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Every input of the fuzz corpus, fed to the property its fuzz target checks, so that an input
// that once failed keeps being tried in every ordinary build.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz/properties/Properties.h"
#include "tests/support/Files.h"

namespace zabuki::fuzz {
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
}  // namespace zabuki::fuzz

namespace zabuki::hardening {
namespace {

using namespace zabuki::test;

class Corpus : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(Corpus, EveryInputKeepsItsProperty) {
  const fs::path folder = fs::path(ZABUKI_FUZZ_CORPUS) / std::string(GetParam().name);
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << "no seeds in " << folder;
  for (const fs::path& input : inputs) {
    const fuzz::Finding finding = GetParam().check(ReadBytes(input));
    EXPECT_FALSE(finding) << input.filename() << ": " << *finding;
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Corpus, ::testing::ValuesIn(fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zabuki::hardening
