// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The recovery copy of a 300-row sheet against the sheet writer alone, which is its floor: the
// copy is that writer's file plus a small record beside it. Then typing into a sheet with a
// 1 MiB memo while three threads keep the machine busy: the longest time the window's thread
// is away from its events, with the copy on against the same typing with it off, its floor.
// Run by hand: build/bench/zabuki_recovery_bench [rounds].

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "app/ApplicationSetup.h"
#include "bench/BenchPlatform.h"
#include "bench/Interleaved.h"
#include "core/UndoHistory.h"
#include "core/qt/QtText.h"
#include "sheetfile/SheetFile.h"
#include "ui/design/ControlNames.h"
#include "ui/platform/Platform.h"
#include "ui/recovery/RecoveryCopy.h"
#include "ui/sheet/SheetChange.h"
#include "ui/window/MainForm.h"

using namespace zabuki;
using namespace zabuki::ui;
using zabuki::app::PrepareApplication;

namespace {

using bench::BenchPlatform;

RowTable Rows(int n) { return bench::NumberedRows(static_cast<std::size_t>(n)); }

// Keeps a core busy until it goes.
class Spinner {
public:
  Spinner()
      : thread_([this] {
          volatile unsigned long n = 0;
          while (!stop_.load(std::memory_order_relaxed)) n = n + 1;
        }) {}
  ~Spinner() {
    stop_ = true;
    thread_.join();
  }

private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void Press(QWidget* field, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(field, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(field, &release);
}

// Types rows for the time given, a key every 30 ms as a fast typist does, and gives the longest
// time in milliseconds that one key or one pass of the event loop kept the window's thread:
// of all of them, and of those that started a write of the copy.
struct Frames {
  double worst = 0, worstWriting = 0;
};

Frames WorstFrames(MainForm& form, int ms) {
  QWidget* fields[] = {form.findChild<QLineEdit*>(QString::fromLatin1(names::kMemo1Field)),
                       form.findChild<QLineEdit*>(QString::fromLatin1(names::kMemo2Field)),
                       form.findChild<QLineEdit*>(QString::fromLatin1(names::kNumberField))};
  const Qt::Key keys[] = {Qt::Key_A, Qt::Key_B, Qt::Key_1};
  QElapsedTimer clock;
  clock.start();
  // The window shows the sheet first; that is no frame of the typing.
  while (clock.elapsed() < 300) QApplication::processEvents();
  clock.restart();
  Frames frames;
  const auto measure = [&](qint64 since, int writesBefore) {
    const double took = static_cast<double>(clock.nsecsElapsed() - since) / 1e6;
    frames.worst = std::max(frames.worst, took);
    if (form.Recovery().WritesTried() != writesBefore)
      frames.worstWriting = std::max(frames.worstWriting, took);
  };
  for (int key = 0; clock.elapsed() < ms; ++key) {
    QWidget* field = fields[(key / 2) % 3];
    const qint64 start = clock.nsecsElapsed();
    int writes = form.Recovery().WritesTried();
    Press(field, key % 2 == 0 ? keys[(key / 2) % 3] : Qt::Key_Return);
    measure(start, writes);
    const qint64 next = (key + 1) * 30;
    while (clock.elapsed() < next) {
      const qint64 pass = clock.nsecsElapsed();
      writes = form.Recovery().WritesTried();
      QApplication::processEvents();
      measure(pass, writes);
    }
  }
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir state;
  qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
  qputenv("LOCALAPPDATA", QFile::encodeName(state.path()));
  QApplication app(argc, argv);
  PrepareApplication();
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;

  QTemporaryDir dir;
  const RowTable rows = Rows(RowTable::kEditLimit);
  const QString sheet = dir.filePath(QStringLiteral("sheet.123"));
  const QString alone = dir.filePath(QStringLiteral("alone.123"));
  if (!WriteSheetFile(ToPath(sheet), {1500, 1500, 6360, 6060}, u"メモ", rows).ok) {
    std::fprintf(stderr, "cannot write the sheet file\n");
    return 1;
  }
  const std::u16string bigMemo(std::size_t{1} << 20, u'x');
  std::string bytes;
  BenchPlatform platform;
  MainForm form(platform);
  form.Load({});
  platform.path = sheet;
  form.findChild<QAbstractButton*>(QString::fromLatin1(names::kOpenButton))->click();
  auto* memo = form.findChild<QLineEdit*>(QString::fromLatin1(names::kSheetMemoField));
  bool flip = false;

  const SheetSnapshot before = TakeSnapshot(form.Sheet(), 1);
  const std::vector<bench::Case> cases = {
      {"the sheet writer, 300 rows",
       {},
       [&] {
         (void)WriteSheetFile(ToPath(alone), {1500, 1500, 6360, 6060}, u"メモ", rows);
       }},
      {"the recovery copy, 300 rows",
       [&] {
         // A change of the sheet memo makes the sheet unsaved.
         flip = !flip;
         memo->setText(flip ? QStringLiteral("メモ2") : QStringLiteral("メモ"));
       },
       [&] { form.Recovery().WriteNow(); }},
      // Save's encoding of a 1 MiB memo of plain ASCII, which needs no converter and no reading
      // back, against that of the 300 rows alone.
      {"the sheet's bytes, 300 rows",
       {},
       [&] {
         (void)FormatSheetFile({1500, 1500, 6360, 6060}, u"メモ", rows, bytes);
       }},
      {"the sheet's bytes, 300 rows, 1 MiB memo",
       {},
       [&] {
         (void)FormatSheetFile({1500, 1500, 6360, 6060}, bigMemo, rows, bytes);
       }},
      // What every row command adds for undo: the sheet as it is, taken after the step before,
      // whose rows and texts it shares where they are unchanged.
      {"an undo step's snapshot of 300 rows",
       {},
       [&] { (void)TakeSnapshot(form.Sheet(), 1, &before); }},
  };
  std::printf("%d rounds, offscreen, in %s\n", rounds, qPrintable(dir.path()));
  const std::vector<double> m = bench::InterleavedMedians(rounds, cases);
  if (form.Sheet().rows.Count() != RowTable::kEditLimit || platform.messages > 0 ||
      !QFile::exists(form.Recovery().OwnCopyPath())) {
    std::fprintf(stderr, "the copy was not written\n");
    return 1;
  }
  std::printf("  an undo step costs %.1f us, %.2f%% of the writer\n", m[4], 100 * m[4] / m[0]);
  std::printf("  a 1 MiB memo of plain ASCII adds %.0f us to the encoding\n", m[3] - m[2]);
  const bool copyMet =
      bench::ReportRatio("recovery copy against the writer alone", m[1], m[0], 1.5);

  // Typing into a sheet with a 1 MiB memo, the copy on in one window and off in the other.
  const QString big = dir.filePath(QStringLiteral("big.123"));
  if (!WriteSheetFile(ToPath(big), {1500, 1500, 6360, 6060}, bigMemo, Rows(10)).ok) {
    std::fprintf(stderr, "cannot write the sheet with the big memo\n");
    return 1;
  }
  std::vector<double> on, onWriting, off;
  {
    const Spinner busy[3];
    for (int round = 0; round < 3; ++round) {
      for (const bool copying : {false, true}) {
        BenchPlatform each;
        each.path = big;
        MainForm typed(each);
        typed.Load({});
        typed.findChild<QAbstractButton*>(QString::fromLatin1(names::kOpenButton))->click();
        if (typed.Sheet().sheetMemo.size() != bigMemo.size() || each.messages > 0) {
          std::fprintf(stderr, "the sheet with the big memo did not open\n");
          return 1;
        }
        if (!copying) QObject::disconnect(&typed.Changes(), nullptr, &typed.Recovery(), nullptr);
        const int writes = typed.Recovery().WritesTried();
        const Frames frames = WorstFrames(typed, 3500);
        (copying ? on : off).push_back(frames.worst);
        if (copying) onWriting.push_back(frames.worstWriting);
        if (copying && typed.Recovery().WritesTried() < writes + 2) {
          std::fprintf(stderr, "the copy was not written while typing\n");
          return 1;
        }
        typed.Recovery().Remove();
      }
    }
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf(
      "  worst typing frame, 1 MiB memo, 3 busy threads: copy on %.1f ms (%.1f ms in a"
      " frame that wrote it), off %.1f ms\n",
      median(on), median(onWriting), median(off));
  // A frame that writes the copy against the worst frame of the same typing without it.
  const bool typingMet = bench::ReportRatio("frame writing the copy against typing alone",
                                            median(onWriting), median(off), 1.5);
  return copyMet && typingMet ? 0 : 1;
}
