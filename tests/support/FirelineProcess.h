// The real fireline as a child with its standard output and error on pipes,
// and a client of its --drive-listen socket: for tests of the executable.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fl::test {

using ProcessJson = nlohmann::ordered_json;

// Reads whole lines from a file descriptor.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  // The next line, or "" at end of file (or when a guard against a hung
  // peer runs out: no test waits on it to make progress).
  std::string next();

 private:
  int fd_;
  std::string buffer_;
};

// fireline ARGS (the build's executable) with stdin from /dev/null, in this
// process's environment with `env` ("NAME=value") put over it.
class FirelineProcess {
 public:
  explicit FirelineProcess(std::vector<std::string> args, const std::vector<std::string>& env = {});
  ~FirelineProcess();  // kills it if it still runs
  FirelineProcess(const FirelineProcess&) = delete;
  FirelineProcess& operator=(const FirelineProcess&) = delete;

  LineReader& out() { return *stdout_; }
  LineReader& err() { return *stderr_; }
  // The address of the driver's announcement, read as the next stderr line.
  std::string listening();
  // Waits for the end; the exit code, or -1 when it was killed.
  int exitCode();

 private:
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::unique_ptr<LineReader> stdout_, stderr_;
};

// A client of a --drive-listen address (HOST:PORT or a socket path).
class DriverClient {
 public:
  explicit DriverClient(const std::string& address);
  ~DriverClient();
  DriverClient(const DriverClient&) = delete;
  DriverClient& operator=(const DriverClient&) = delete;

  bool connected() const { return connected_; }
  void send(const std::string& text);
  std::string line() { return reader_->next(); }
  // One command, its answer (null when the connection ended).
  ProcessJson ask(const std::string& command);

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::unique_ptr<LineReader> reader_;
};

}  // namespace fl::test
