// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/NumberRules.h"
#include "core/Sort.h"
#include "sheetfile/SheetFile.h"

namespace {

using namespace zabuki;

// Fills the table to capacity. Memo 1 repeats every 40 rows, so a sort by it meets equal keys,
// while the values are distinct and rise by 1.25 from -100, reaching 0 at index 80. The memos mix
// full-width and half-width characters.
RowTable FullSheet() {
  std::vector<RowRecord> rows(RowTable::kCapacity);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].memo1 = u"交通費 " + std::u16string(1, static_cast<char16_t>(u'ｱ' + i % 40));
    rows[i].memo2 = u"2026年12月のﾒﾓ～";
    rows[i].value = static_cast<double>(i) * 1.25 - 100;
  }
  RowTable t;
  t.ReplaceRows(std::move(rows));
  return t;
}

const WindowGeometry kGeometry{1380, 2400, 6765, 6180};

void BM_FormatSheetFile(benchmark::State& state) {
  RowTable t = FullSheet();
  // Outside the loop, so that all iterations format into the same string.
  std::string bytes;
  for (auto _ : state) {
    FormatSheetFile(kGeometry, u"メモ", t, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_FormatSheetFile)->Unit(benchmark::kMicrosecond);

// A fixed name, so the write and the read benchmark work on the same file.
std::filesystem::path BenchFile() {
  return std::filesystem::temp_directory_path() / "zabuki-bench.123";
}

void BM_WriteSheetFile(benchmark::State& state) {
  RowTable t = FullSheet();
  for (auto _ : state) {
    WriteResult r = WriteSheetFile(BenchFile(), kGeometry, u"メモ", t);
    if (!r.ok) state.SkipWithError("write failed");
  }
}
// Every write flushes the file to disk, so this measures the disk as much as the code.
BENCHMARK(BM_WriteSheetFile)->Unit(benchmark::kMicrosecond);

void BM_ParseSheetFile(benchmark::State& state) {
  std::string bytes;
  // The input is formatted once before the loop, which leaves only the parsing in the measured
  // time.
  FormatSheetFile(kGeometry, u"メモ", FullSheet(), bytes);
  for (auto _ : state) {
    ReadResult r = ParseSheetFile(bytes);
    benchmark::DoNotOptimize(r.content.rows.data());
  }
}
BENCHMARK(BM_ParseSheetFile)->Unit(benchmark::kMicrosecond);

void BM_ReadSheetFile(benchmark::State& state) {
  // Writes its own input, so this benchmark can be run alone through a filter.
  WriteSheetFile(BenchFile(), kGeometry, u"メモ", FullSheet());
  for (auto _ : state) {
    ReadResult r = ReadSheetFile(BenchFile());
    if (!r.Ok()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(r.content.rows.data());
  }
}
BENCHMARK(BM_ReadSheetFile)->Unit(benchmark::kMicrosecond);

// The worst order for neighbour exchanges: the reverse of the wanted one, 301 passes.
void BM_SortWorstCase(benchmark::State& state) {
  // The benchmark's argument is the numeric value of the key; the registration below runs it for 0
  // and 2.
  const SortKey key = static_cast<SortKey>(state.range(0));
  RowTable ascending = FullSheet();
  SortRows(ascending, key, SortOrder::Ascending);
  for (auto _ : state) {
    // SortRows works in place, so each iteration needs a fresh ascending copy; otherwise every
    // iteration after the first would sort rows already in descending order. The copy is part of
    // the measured time.
    RowTable t = ascending;
    SortRows(t, key, SortOrder::Descending);
    benchmark::DoNotOptimize(&t);
  }
}
BENCHMARK(BM_SortWorstCase)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

std::vector<double> MillionValues() {
  // The fixed seed gives the formatting and the parsing benchmark the same numbers, and repeats
  // them from run to run.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> d(-1e6, 1e6);
  std::vector<double> v(1'000'000);
  for (double& x : v) x = d(rng);
  return v;
}

void BM_NumberTextMillion(benchmark::State& state) {
  const std::vector<double> values = MillionValues();
  for (auto _ : state) {
    std::size_t chars = 0;
    // Adding up the lengths gives each text a use, so the compiler cannot drop the conversions.
    for (double v : values) chars += NumberText(v).size();
    benchmark::DoNotOptimize(chars);
  }
}
BENCHMARK(BM_NumberTextMillion)->Unit(benchmark::kMillisecond);

void BM_ValueParseMillion(benchmark::State& state) {
  std::vector<std::u16string> texts;
  // The texts are made before timing starts, so the loop measures ValueParse alone.
  for (double v : MillionValues()) texts.push_back(NumberText(v));
  for (auto _ : state) {
    double sum = 0;
    for (const auto& t : texts) sum += ValueParse(t);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ValueParseMillion)->Unit(benchmark::kMillisecond);

}  // namespace
