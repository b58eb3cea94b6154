/*
 * Keeps the newest lines in a fixed ring and passes each new one to the sinks whose minimum level
 * it meets. Line indexes keep counting up and are not reused when a slot is, so a reader can ask
 * for everything from an index onwards and get what the ring still holds. Control characters are
 * escaped on the way in, so ring and sinks see the same text.
 */
#include "platform/engine/Log.h"

namespace fl {

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

// Matches exact lower-case names; on failure out is left untouched.
bool parseLogLevel(std::string_view text, LogLevel& out) {
  if (text == "info") out = LogLevel::Info;
  else if (text == "warning") out = LogLevel::Warning;
  else if (text == "error") out = LogLevel::Error;
  else return false;
  return true;
}

namespace {

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count as
// control characters.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// One line stays one line: text from outside (a path, a feed, an id) could
// otherwise end a line and forge the next.
void assignEscaped(std::string& out, std::string_view text) {
  out.clear();
  static constexpr char kHex[] = "0123456789abcdef";
  for (char c : text) {
    if (!isControl(c)) {
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      const auto u = static_cast<unsigned char>(c);
      out += "\\x";
      // High four bits first: byte 0x1b is written as \x1b.
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 0xf]);
    }
  }
}

}  // namespace

// At least one slot, because indexes are taken modulo the ring size.
DebugLog::DebugLog(size_t capacity) : ring_(capacity == 0 ? 1 : capacity) {}

void DebugLog::write(LogLevel level, std::string_view text) {
  LogLine& slot = ring_[next_ % ring_.size()];
  slot.index = next_++;
  slot.level = level;
  ++counts_[static_cast<size_t>(level)];
  bool plain = true;
  for (char c : text) plain = plain && !isControl(c);
  if (plain) slot.text.assign(text);
  else assignEscaped(slot.text, text);
  for (const SinkEntry& s : sinks_)
    if (level >= s.minLevel) s.sink(slot);
}

std::vector<LogLine> DebugLog::since(uint64_t since) const {
  std::vector<LogLine> out;
  uint64_t oldest = next_ > ring_.size() ? next_ - ring_.size() : 0;
  for (uint64_t i = since < oldest ? oldest : since; i < next_; ++i) out.push_back(ring_[i % ring_.size()]);
  return out;
}

std::vector<std::string> DebugLog::texts(uint64_t since) const {
  std::vector<std::string> out;
  // These lines are copies, so moving their text out leaves the ring intact.
  for (LogLine& l : this->since(since)) out.push_back(std::move(l.text));
  return out;
}

void DebugLog::addSink(LogLevel minLevel, Sink sink) { sinks_.push_back({minLevel, std::move(sink)}); }

}  // namespace fl
