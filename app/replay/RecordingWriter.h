// Writes a recording's lines on a thread of its own, so a frame only hands
// them over. A batch is the lines of some frames, maybe a state check (its
// line made here) and maybe lines after it; each batch is written and
// flushed before the next, so a run that is killed keeps what it had handed
// over but for the batch being written.
// A build without threads (FIRELINE_NO_THREADS) writes each batch at once.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#ifndef FIRELINE_NO_THREADS
#include <thread>
#endif

#include "app/replay/Recording.h"

namespace fl::app {

class RecordingWriter {
 public:
  struct Batch {
    std::string before;
    std::optional<RecordedCheck> check;
    std::string after;
  };

  // The header written and flushed first, here: null with the reason when
  // the file cannot be written.
  static std::unique_ptr<RecordingWriter> open(const std::filesystem::path& file, const std::string& header,
                                               std::string& why);
  // Writes what was handed over, then stops.
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  // Waits only while many batches are still unwritten (a slow disk).
  void send(Batch batch);
  // Every batch written and the thread stopped; false when the file could
  // not be written whole.
  bool close();

 private:
  explicit RecordingWriter(const std::filesystem::path& file);
  void writeBatch(const Batch& batch);  // a failure into failed_
#ifndef FIRELINE_NO_THREADS
  void run();
#endif

  std::ofstream out_;
  bool failed_ = false;
#ifndef FIRELINE_NO_THREADS
  std::mutex mutex_;
  std::condition_variable changed_;  // a batch came or went, or closing
  std::deque<Batch> queue_;
  bool closing_ = false;
  std::thread thread_;
#endif
};

}  // namespace fl::app
