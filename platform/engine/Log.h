// The debug log: plain lines with a level, kept in a ring buffer that the
// driver and tests read, and passed to sinks (stderr, a file) at or above
// their level. Several behaviours log every frame, so a line that no sink
// prints costs one copy into a slot whose buffer is reused. Control
// characters in a line are written as escapes ("\n", "\x1b"), so text from
// outside can never start a line of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

enum class LogLevel : uint8_t { Info = 0, Warning = 1, Error = 2 };

const char* logLevelName(LogLevel level);
bool parseLogLevel(std::string_view text, LogLevel& out);

struct LogLine {
  uint64_t index = 0;
  LogLevel level = LogLevel::Info;
  std::string text;
};

class DebugLog {
 public:
  using Sink = std::function<void(const LogLine&)>;

  explicit DebugLog(size_t capacity = 8192);

  void write(LogLevel level, std::string_view text);
  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }

  // Lines with index >= since that are still in the ring, oldest first.
  std::vector<LogLine> since(uint64_t since) const;
  // Index the next line will get.
  uint64_t next() const { return next_; }
  // Lines written at this level since the log was made, those the ring
  // has dropped included.
  uint64_t count(LogLevel level) const { return counts_[static_cast<size_t>(level)]; }
  // Texts of the lines still held, oldest first (handy in tests).
  std::vector<std::string> texts(uint64_t since = 0) const;

  void addSink(LogLevel minLevel, Sink sink);
  void clearSinks() { sinks_.clear(); }

 private:
  struct SinkEntry {
    LogLevel minLevel;
    Sink sink;
  };
  std::vector<LogLine> ring_;
  uint64_t next_ = 0;
  uint64_t counts_[3] = {};
  std::vector<SinkEntry> sinks_;
};

}  // namespace fl
