// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Timing for the ratio benchmarks: every case is prepared untimed, then run once and timed, in
// turn with the other cases of the same run, round after round, so that drift of the machine
// hits all of them alike. Each case's figure is the median of its rounds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zabuki::bench {

struct Case {
  std::string name;
  std::function<void()> prepare;  // untimed, before every run
  std::function<void()> run;      // timed
};

// Median microseconds of each case, in the order given.
inline std::vector<double> InterleavedMedians(int rounds, const std::vector<Case>& cases) {
  std::vector<std::vector<double>> samples(cases.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t c = 0; c < cases.size(); ++c) {
      if (cases[c].prepare) cases[c].prepare();
      const auto start = std::chrono::steady_clock::now();
      cases[c].run();
      const auto end = std::chrono::steady_clock::now();
      samples[c].push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  }
  std::vector<double> medians;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    std::vector<double>& s = samples[c];
    std::nth_element(s.begin(), s.begin() + static_cast<long>(s.size() / 2), s.end());
    medians.push_back(s[s.size() / 2]);
    std::printf("  %-44s median %9.1f us\n", cases[c].name.c_str(), medians.back());
  }
  return medians;
}

// Prints one goal; true when it is met.
inline bool ReportRatio(const std::string& what, double value, double floor, double goal) {
  const double ratio = value / floor;
  const bool met = ratio <= goal;
  std::printf("  %-44s %6.2fx  (goal <= %.2fx) %s\n", what.c_str(), ratio, goal,
              met ? "met" : "MISSED");
  return met;
}

}  // namespace zabuki::bench
