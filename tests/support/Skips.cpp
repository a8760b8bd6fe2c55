// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "tests/support/Skips.h"

#include <array>
#include <cstdlib>

namespace zabuki::test {
namespace {

// Decides whether a skipped test may stay a skip: a table pairs the opening words of each
// tolerated reason with an explanation, and the lookup returns that explanation or an empty view.
// ZABUKI_QSKIP shows the order of use: it asks first whether the environment forbids skips, then
// fails the test only if the lookup comes back empty. The views point at string literals, so an
// answer stays valid for the whole run.
struct AllowedSkip {
  std::string_view reason;  // how the skip's reason begins
  std::string_view why;     // why that skip is right wherever it happens
};

// Each of these depends on how the tests were run or built, never on a missing package.
constexpr std::array kAllowedSkips{
    AllowedSkip{"the sanitizer runtime needs an unlimited address space",
                "a failed allocation cannot be provoked under AddressSanitizer"},
    AllowedSkip{"only root can ", "a case for root, and the tests run as another user"},
    AllowedSkip{"mounting a small tmpfs needs root",
                "a case for root, and the tests run as another user"},
    AllowedSkip{"a build without the pdf command", "the build without Qt has no pdf command"},
    AllowedSkip{"peak memory of a child is measured on Linux",
                "Windows has no such figure for a child"},
    AllowedSkip{"poppler's tools are Linux programs",
                "a Windows build tested under Wine cannot wait for a Linux program"},
    AllowedSkip{"Windows shows its own file dialog",
                "Qt's own file dialog is not the one a Windows user sees"},
    AllowedSkip{"Windows has no FIFO at a path", "a case of Unix files"},
    AllowedSkip{"Windows has no Unix modes", "a case of Unix files"},
    AllowedSkip{"Windows has no links at a lock", "a case of Unix files"},
    AllowedSkip{"no selection clipboard on the windows platform",
                "Windows has no selection clipboard"},
    AllowedSkip{"Windows hands the program its whole command line",
                "Qt's options are read from argv, the window's names from the whole line"},
    AllowedSkip{"no selection clipboard on the offscreen platform",
                "the middle button's paste is tried on the real desktop"},
};

}  // namespace

bool RequireAll() {
  const char* value = std::getenv("ZABUKI_REQUIRE_ALL");
  // Only the exact text "1" turns the rule on; null must be ruled out before a string_view is
  // built from it.
  return value != nullptr && std::string_view(value) == "1";
}

std::string_view WhySkipIsAllowed(std::string_view reason) {
  for (const AllowedSkip& allowed : kAllowedSkips) {
    // A prefix is enough: "only root can run this case" matches "only root can ", while
    // "probe-tool is not installed" matches no entry.
    if (reason.starts_with(allowed.reason)) return allowed.why;
  }
  return {};
}

}  // namespace zabuki::test
