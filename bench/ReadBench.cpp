// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The sheet file reader against a floor that only reads: a refused file (the signature, then
// 50 MB of random bytes) against a loop that reads the same file in the same pieces and stops
// at the first byte that cannot begin a code page 932 line; and the peak memory of reading an
// accepted 50 MB file (lines of the longest length a file may hold) against its size. Each
// memory figure is taken in a child of its own. Not a test: prints the figures and the goals.
//
// usage: zabuki_read_bench [ROUNDS]

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/Interleaved.h"
#include "core/CodePage.h"
#include "sheetfile/SheetFile.h"

namespace {

using namespace zabuki;

constexpr std::size_t kPiece = 64 * 1024;  // what the reader reads at a time

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir ? dir : "/tmp") + "/zabuki-read-bench-" + std::to_string(::getpid()) +
         "-" + name;
}

std::string SignatureLine() { return *cp932::Encode(u"【ざぶきのすけ】Ver.1.0") + "\r\n"; }

void WriteRefused(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << SignatureLine();
  std::mt19937_64 random(7);
  std::string block(1 << 20, '\0');
  for (int m = 0; m < 50; ++m) {
    for (char& c : block) c = static_cast<char>(random());
    out << block;
  }
}

void WriteAccepted(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << SignatureLine() << " 1 \r\n 2 \r\n 3 \r\n 4 \r\nmemo\r\n";
  for (int i = 0; i < 5; ++i) out << "RESERVED\r\n";
  const std::string line(kMaxLineBytes, 'a');
  for (int k = 0; k < 25; ++k) out << line << "\r\n" << line << "\r\n 1 \r\n\r\n\r\n\r\n\r\n\r\n";
}

// The floor: read in pieces, stop at the first byte of line 2 on that no code page 932 line
// could hold (a refused single byte, a lead byte without a trail byte, a lone CR).
bool FloorReadAndStop(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<char> piece(kPiece);
  bool afterLine1 = false, bad = false, lead = false;
  for (ssize_t got; !bad && (got = ::read(fd, piece.data(), piece.size())) > 0;) {
    for (ssize_t i = 0; i < got && !bad; ++i) {
      const auto b = static_cast<unsigned char>(piece[static_cast<std::size_t>(i)]);
      if (!afterLine1) {
        afterLine1 = b == '\n';
      } else if (lead) {
        lead = false;
        bad = b < 0x40 || b == 0x7F || b > 0xFC;
      } else if (cp932::IsLeadByte(b)) {
        lead = true;
      } else {
        bad = cp932::IsRefusedSingleByte(b) || b == '\r';
      }
    }
  }
  ::close(fd);
  return bad;
}

// The growth of the peak resident memory of a child that runs fn, in KiB.
long PeakGrowthKilobytes(void (*fn)(const std::string&), const std::string& path) {
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    fn(path);
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    const long grew = after.ru_maxrss - before.ru_maxrss;
    (void)!::write(ends[1], &grew, sizeof grew);
    ::_exit(0);
  }
  ::close(ends[1]);
  long grew = -1;
  if (::read(ends[0], &grew, sizeof grew) != sizeof grew) grew = -1;
  ::close(ends[0]);
  ::waitpid(pid, nullptr, 0);
  return grew;
}

void Read(const std::string& path) {
  const ReadResult r = ReadSheetFile(path);
  if (r.content.rows.size() > 301) std::abort();
}

void Floor(const std::string& path) {
  if (!FloorReadAndStop(path)) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  const std::string refused = TempPath("refused.123");
  const std::string accepted = TempPath("accepted.123");
  WriteRefused(refused);
  WriteAccepted(accepted);
  if (ReadSheetFile(refused).Ok() || !FloorReadAndStop(refused) || !ReadSheetFile(accepted).Ok()) {
    std::fprintf(stderr, "the bench files do not read as they should\n");
    return 2;
  }
  // Warm the converter and the page cache for both.
  Read(refused);
  Floor(refused);

  std::printf("A refused file: the signature, then 50 MB of random bytes (%d rounds)\n", rounds);
  const auto medians = bench::InterleavedMedians(
      rounds, {{"floor: read pieces, stop at the bad byte", {}, [&] { Floor(refused); }},
               {"ReadSheetFile", {}, [&] { Read(refused); }}});
  bool met = bench::ReportRatio("refused read time / floor", medians[1], medians[0], 1.2);

  const long floorGrowth = PeakGrowthKilobytes(Floor, refused);
  const long refusedGrowth = PeakGrowthKilobytes(Read, refused);
  std::printf("  peak memory growth: floor %ld KiB, ReadSheetFile %ld KiB (a piece is %zu KiB)\n",
              floorGrowth, refusedGrowth, kPiece / 1024);
  // A piece plus a constant: the converter's tables and the line being decoded stay far below
  // the 2 MiB allowed here, whatever the size of the file.
  const bool refusedMemoryMet = refusedGrowth <= static_cast<long>(kPiece / 1024) + 2048;
  std::printf("  %-44s %6ld KiB (goal <= a piece + 2048 KiB) %s\n", "refused read memory growth",
              refusedGrowth, refusedMemoryMet ? "met" : "MISSED");
  met = met && refusedMemoryMet;

  std::ifstream sized(accepted, std::ios::binary | std::ios::ate);
  const double fileKilobytes = static_cast<double>(sized.tellg()) / 1024;
  const long acceptedGrowth = PeakGrowthKilobytes(Read, accepted);
  std::printf("An accepted file of %.1f MB (50 lines of %zu bytes)\n", fileKilobytes / 1024,
              kMaxLineBytes);
  met = bench::ReportRatio("accepted read peak memory / file size",
                           static_cast<double>(acceptedGrowth), fileKilobytes, 2.1) &&
        met;
  std::remove(refused.c_str());
  std::remove(accepted.c_str());
  return met ? 0 : 1;
}
