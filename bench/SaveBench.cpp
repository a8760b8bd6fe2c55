// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// A save into a folder of 200,000 files against a save into an empty folder. A save looks for
// the leftovers of killed saves once per target and run, so only the first save into the big
// folder pays for its listing. Not a test: prints the figures and the goal.
//
// usage: zabuki_save_bench [ROUNDS]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/Interleaved.h"
#include "sheetfile/SheetFile.h"

namespace {

namespace fs = std::filesystem;
using namespace zabuki;

constexpr int kEntries = 200000;

RowTable Rows() {
  std::vector<RowRecord> records(50, RowRecord{u"交通費", u"ﾀｸｼｰ", 1380, {}});
  RowTable rows;
  rows.ReplaceRows(std::move(records));
  return rows;
}

bool Save(const fs::path& path, const RowTable& rows) {
  return WriteSheetFile(path, {1, 2, 3, 4}, u"memo", rows).ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 31;
  const fs::path root =
      fs::temp_directory_path() / ("zabuki-save-bench-" + std::to_string(std::random_device{}()));
  const fs::path empty = root / "empty", big = root / "big";
  fs::create_directories(empty);
  fs::create_directories(big);
  for (int k = 0; k < kEntries; ++k) std::ofstream(big / ("f" + std::to_string(k) + ".123"));
  const RowTable rows = Rows();

  const auto start = std::chrono::steady_clock::now();
  const bool first = Save(big / "sheet.123", rows);
  const double firstMicros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  bool ok = first && Save(empty / "sheet.123", rows);
  std::printf("A save of 50 rows (%d rounds)\n", rounds);
  std::printf("  %-44s %9.1f us\n", "first save into 200,000 files", firstMicros);
  const auto medians = bench::InterleavedMedians(
      rounds,
      {{"save into an empty folder (floor)", nullptr,
        [&] { ok = Save(empty / "sheet.123", rows) && ok; }},
       {"save into 200,000 files", nullptr, [&] { ok = Save(big / "sheet.123", rows) && ok; }}});
  const bool met =
      bench::ReportRatio("later saves into 200,000 files", medians[1], medians[0], 1.5);
  fs::remove_all(root);
  if (!ok) {
    std::fprintf(stderr, "a save failed\n");
    return 1;
  }
  return met ? 0 : 1;
}
