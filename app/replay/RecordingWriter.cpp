/*
 * Writes a recording through one bounded queue: send adds batches, and the thread in run() takes
 * them out in order and hands each to writeBatch. mutex_ guards queue_ and closing_; out_ and
 * failed_ have no lock, as only that thread touches them between the end of open and the join in
 * close.
 */
#include "app/replay/RecordingWriter.h"

namespace fl::app {

#ifndef FIRELINE_NO_THREADS
namespace {
// Enough to ride out a slow write; the frame loop waits beyond it, so a
// disk that cannot keep up never makes memory grow.
constexpr size_t kMaxUnwritten = 8;
}  // namespace
#endif

RecordingWriter::RecordingWriter(const std::filesystem::path& file) : out_(file, std::ios::binary | std::ios::trunc) {}

std::unique_ptr<RecordingWriter> RecordingWriter::open(const std::filesystem::path& file, const std::string& header,
                                                       std::string& why) {
  std::unique_ptr<RecordingWriter> w(new RecordingWriter(file));
  w->out_ << header;
  // Opening the file does not throw, so a bad path shows up here too.
  if (!w->out_.flush()) {
    why = "the recording " + file.string() + " cannot be written";
    return nullptr;
  }
#ifndef FIRELINE_NO_THREADS
  w->thread_ = std::thread([raw = w.get()] { raw->run(); });
#endif
  return w;
}

RecordingWriter::~RecordingWriter() { close(); }

void RecordingWriter::send(Batch batch) {
#ifdef FIRELINE_NO_THREADS
  writeBatch(batch);
#else
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < kMaxUnwritten; });
  queue_.push_back(std::move(batch));
  lock.unlock();
  changed_.notify_all();
#endif
}

bool RecordingWriter::close() {
#ifndef FIRELINE_NO_THREADS
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  // The thread is not joinable after an earlier close or a failed open, so the destructor can call
  // this again.
  if (thread_.joinable()) thread_.join();
#endif
  return !failed_;
}

void RecordingWriter::writeBatch(const Batch& b) {
  try {
    out_.write(b.before.data(), static_cast<std::streamsize>(b.before.size()));
    if (b.check) out_ << checkLine(*b.check);
    out_.write(b.after.data(), static_cast<std::streamsize>(b.after.size()));
    out_.flush();
  } catch (const std::exception&) {
    // The bit stays set, so later batches write nothing either.
    out_.setstate(std::ios::badbit);
  }
  if (!out_) failed_ = true;
}

#ifndef FIRELINE_NO_THREADS
void RecordingWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
    // Tests the queue and not closing_, so batches still waiting at close are written first.
    if (queue_.empty()) return;  // closing, and everything written
    Batch b = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked during the write, so send can go on queueing.
    lock.unlock();
    changed_.notify_all();
    writeBatch(b);
    lock.lock();
  }
}
#endif

}  // namespace fl::app
