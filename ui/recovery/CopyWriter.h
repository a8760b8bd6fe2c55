// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// One thread of its own that runs the recovery copy's writes, so that encoding a large sheet
// and flushing it to disk never hold up the typing. At most one write waits behind the one
// under way; a newer one takes its place.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace zabuki::ui {

class CopyWriter {
public:
  using Job = std::function<void()>;

  CopyWriter();
  CopyWriter(const CopyWriter&) = delete;
  CopyWriter& operator=(const CopyWriter&) = delete;
  // Lets the write under way finish; a waiting one is dropped.
  ~CopyWriter();

  void Post(Job job);
  // Drops a waiting write and waits for the one under way: afterwards no write of this writer
  // touches the disk until the next Post.
  void Settle();
  bool Busy() const;

private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Job> waiting_;
  bool running_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace zabuki::ui
