// The real `fireline --drive` as a child process on two pipes, for tests
// that must kill it: commands go in on its stdin, answer lines come back
// from its stdout (its stderr is discarded). Answers are read with a
// deadline, and after a kill whatever the process had written before it died
// is still read out of the pipe, so the caller knows exactly which commands
// were answered.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace fl::test {

class DriverProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts `binary args...`; throws std::runtime_error if it cannot.
  DriverProcess(const std::string& binary, const std::vector<std::string>& args);
  ~DriverProcess();  // kills the process if it still runs
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  // Writes all of it to the process's stdin; false once the process is gone.
  bool send(std::string_view text);

  // The next complete answer line, waiting until `deadline`; false at the
  // deadline or at end of output.
  bool readLine(std::string& line, Clock::time_point deadline);

  // SIGKILL, then the rest of the output up to end of file; returns the
  // complete lines among it (a line cut short by the kill is dropped).
  std::vector<std::string> killAndDrain();

  Clock::time_point startedAt() const { return started_; }

 private:
  bool fill(Clock::time_point deadline);  // reads more output; false at deadline or EOF
  void reap();

  pid_t pid_ = -1;
  int in_ = -1;   // our end of the process's stdin
  int out_ = -1;  // our end of its stdout
  std::string buffer_;
  bool eof_ = false;
  Clock::time_point started_;
};

}  // namespace fl::test
