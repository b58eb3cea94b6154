#pragma once
// Helpers shared by the store's tests: a folder per test, a log recorder,
// file bytes, a backend that records its writes, and a child process that
// can be killed.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Backend.h"
#include "platform/store/SqliteBackend.h"
#include "platform/store/Store.h"
#include "platform/store/StoreLog.h"

namespace fl::store::testing {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / name; }

 private:
  fs::path path_;
};

struct LogLine {
  LogLevel level;
  std::string text;
};

class LogRecorder {
 public:
  LogFn fn() {
    return [this](LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); };
  }
  std::vector<LogLine> lines;
};

std::string readBytes(const fs::path& file);
void writeBytes(const fs::path& file, std::string_view bytes);
// Size and hash of bytes, short enough to print when two differ.
std::string digest(std::string_view bytes);
// Name -> digest of every file in a folder, to show a folder was left alone.
std::map<std::string, std::string> snapshot(const fs::path& dir);

// A store on the SQLite file, logging to log.
std::unique_ptr<Store> openSqliteStore(const fs::path& file, LogRecorder& log, const SqliteOptions& options = {});
// Runs sql on the file through a plain connection and returns the first
// column of the first row as text ("" when there is no row).
std::string queryFile(const fs::path& file, const std::string& sql);

// What a RecordingBackend was asked to write.
struct WriteJournal {
  struct Write {
    Durability durability;
    bool removeAll;
    std::map<std::string, std::optional<Value>> changes;  // nullopt: removed
    bool ok;
  };
  std::vector<Write> writes;
  std::string failWith;  // when set, every write fails with this message
};

std::unique_ptr<Backend> makeRecordingBackend(std::shared_ptr<WriteJournal> journal, std::vector<Entry> initial = {});

// A forked copy of this process that runs body, reports through a pipe when
// body returned true, and then waits to be killed.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<bool()>& body);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // True once the child reported; false if it died or failed first.
  bool waitReady();
  void killNow();  // SIGKILL, then reaps it

 private:
  pid_t pid_ = -1;
  int readyFd_ = -1;
};

}  // namespace fl::store::testing
