// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/recovery/CopyWriter.h"

#include <utility>

namespace zabuki::ui {

// The thread may enter Run at once, so thread_ has to stay the last member declared: the mutex,
// the condition and the flags are then ready before it starts.
CopyWriter::CopyWriter() : thread_([this] { Run(); }) {}

CopyWriter::~CopyWriter() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    waiting_.reset();
  }
  changed_.notify_all();
  thread_.join();
}

void CopyWriter::Post(Job job) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_ = std::move(job);
  }
  changed_.notify_all();
}

void CopyWriter::Settle() {
  std::unique_lock<std::mutex> lock(mutex_);
  waiting_.reset();
  changed_.wait(lock, [this] { return !running_; });
}

bool CopyWriter::Busy() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return running_ || waiting_.has_value();
}

void CopyWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || waiting_.has_value(); });
    if (stop_) return;
    Job job = std::move(*waiting_);
    waiting_.reset();
    // Set under the same lock that empties waiting_, so Busy and Settle never see a taken job as
    // neither waiting nor running. The job itself runs unlocked, which lets Post return meanwhile.
    running_ = true;
    lock.unlock();
    job();
    lock.lock();
    running_ = false;
    changed_.notify_all();
  }
}

}  // namespace zabuki::ui
