/*
 * Gives the store's tests real files to work on, a backend that only takes notes, and a process
 * that can be killed midway. File helpers throw when they cannot read or write, so a broken setup
 * is not mistaken for a store result. The recording backend keeps its notes in a journal shared
 * with the test, which can therefore read them after the store is gone, or make writes fail
 * between calls. The child process reports over a pipe once its body succeeds, then sleeps until
 * its parent kills it.
 */
#include "tests/platform/store/StoreTestSupport.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fl::store::testing {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "fl_store_XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs a writable buffer, and path_ may be taken
  // from it only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code remove_all does not throw on a file system error, which matters in a
  // destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string digest(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  // The unsigned loop variable keeps high bytes from being sign-extended into h: 0xE9 is mixed in
  // as 233. Overflow of the product wraps modulo 2^64.
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return std::to_string(bytes.size()) + " bytes, hash " + std::to_string(h);
}

std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    files[e.path().filename().string()] = e.is_regular_file() ? digest(readBytes(e.path())) : "<not a file>";
  }
  return files;
}

std::unique_ptr<Store> openSqliteStore(const fs::path& file, LogRecorder& log, const SqliteOptions& options) {
  // Backend and store log to the same recorder. Its function captures the recorder's address, so
  // log must outlive the store.
  return std::make_unique<Store>(openSqliteBackend(file, log.fn(), options), log.fn());
}

std::string queryFile(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand back a connection even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + file.string());
  }
  sqlite3_stmt* s = nullptr;
  std::string result;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    result = text ? text : "";
  }
  // The message belongs to the connection, so it is copied before the statement and the connection
  // go.
  const std::string error = sqlite3_errmsg(db);
  sqlite3_finalize(s);
  sqlite3_close(db);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error(sql + ": " + error);
  return result;
}

namespace {

class RecordingBackend final : public Backend {
 public:
  RecordingBackend(std::shared_ptr<WriteJournal> journal, std::vector<Entry> initial)
      : journal_(std::move(journal)), initial_(std::move(initial)) {}

  // Moves the entries out, so they are there for the first call only.
  std::vector<Entry> loadAll() override { return std::move(initial_); }

  WriteResult write(const Batch& batch, Durability durability) override {
    // Failed writes are recorded too, with ok false, so the journal's length counts attempts
    // rather than successes.
    WriteJournal::Write w{durability, batch.removeAll, {}, journal_->failWith.empty()};
    for (const Change& c : batch.changes) {
      w.changes[std::string(c.key)] = c.value ? std::optional<Value>(*c.value) : std::nullopt;
    }
    journal_->writes.push_back(std::move(w));
    return {journal_->failWith};
  }

  std::string describe() const override { return "recording backend"; }

 private:
  std::shared_ptr<WriteJournal> journal_;
  std::vector<Entry> initial_;
};

}  // namespace

std::unique_ptr<Backend> makeRecordingBackend(std::shared_ptr<WriteJournal> journal, std::vector<Entry> initial) {
  return std::make_unique<RecordingBackend>(std::move(journal), std::move(initial));
}

ChildProcess::ChildProcess(const std::function<bool()>& body) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Each process closes the end it does not use. If the parent kept its write end open,
    // waitReady would block forever on a child that died, since the pipe would never reach its
    // end.
    close(fds[0]);
    // The child must never return into the test runner; _exit also skips the exit handlers and
    // stream flushing inherited from the parent.
    if (!body()) _exit(3);
    const char ready = 'R';
    if (::write(fds[1], &ready, 1) != 1) _exit(4);
    for (;;) pause();
  }
  close(fds[1]);
  readyFd_ = fds[0];
}

ChildProcess::~ChildProcess() {
  killNow();
  if (readyFd_ >= 0) close(readyFd_);
}

bool ChildProcess::waitReady() {
  char c = 0;
  ssize_t n;
  do {
    n = ::read(readyFd_, &c, 1);
  } while (n < 0 && errno == EINTR);
  return n == 1 && c == 'R';
}

void ChildProcess::killNow() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Makes a second call do nothing, so the destructor cannot signal a process id that has since
  // been reused.
  pid_ = -1;
}

}  // namespace fl::store::testing
