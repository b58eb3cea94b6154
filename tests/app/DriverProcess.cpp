/*
 * Runs a program as a child behind two pipes and hands its output back line by line. The
 * constructor forks and execs, send() writes to the child's stdin, and fill() moves bytes from its
 * stdout into buffer_, from which readLine() cuts lines. Once reap() has collected the child, pid_
 * is -1, so the destructor can follow killAndDrain() without signalling a process id that may have
 * been reused.
 */
#include "tests/app/DriverProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace fl::test {

namespace {

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

DriverProcess::DriverProcess(const std::string& binary, const std::vector<std::string>& args) {
  int toChild[2];
  int fromChild[2];
  // With O_CLOEXEC the child's copies of the pipe ends vanish at exec, while the dup2 copies on
  // stdin and stdout stay open. Otherwise the child would hold a write end of its own stdin and
  // could not see it close.
  if (::pipe2(toChild, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (::pipe2(fromChild, O_CLOEXEC) != 0) {
    ::close(toChild[0]);
    ::close(toChild[1]);
    throw std::runtime_error("pipe failed");
  }
  // Built before the fork because allocating is not async-signal-safe. The pointers borrow from
  // binary and args, and execv needs the closing null.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  started_ = Clock::now();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Only async-signal-safe calls until exec.
    ::dup2(toChild[0], STDIN_FILENO);
    ::dup2(fromChild[1], STDOUT_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) ::dup2(devNull, STDERR_FILENO);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
}

DriverProcess::~DriverProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    reap();
  }
  closeFd(in_);
  closeFd(out_);
}

bool DriverProcess::send(std::string_view text) {
  while (!text.empty()) {
    // MSG_NOSIGNAL is for sockets; a pipe whose reader died raises SIGPIPE,
    // so the caller's process ignores that signal (see the test).
    const ssize_t n = ::write(in_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A pipe may take only part of the text, so the loop goes on with the rest.
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool DriverProcess::fill(Clock::time_point deadline) {
  if (eof_) return false;
  for (;;) {
    // Worked out anew on each turn, so an interrupted poll does not lengthen the wait. Past the
    // deadline the timeout is 0, which still picks up output already in the pipe.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char chunk[65536];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of output is remembered, and a read error counts as one; later calls return at once.
      eof_ = true;
      return false;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }
}

bool DriverProcess::readLine(std::string& line, Clock::time_point deadline) {
  for (;;) {
    // The buffer is searched before any waiting, so lines that arrived together are served even
    // after the deadline. From "a\nb\nc" come a and b, while c stays until its newline arrives.
    const size_t end = buffer_.find('\n');
    if (end != std::string::npos) {
      line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return true;
    }
    if (!fill(deadline)) return false;
  }
}

std::vector<std::string> DriverProcess::killAndDrain() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    reap();
  }
  // The process is gone, so its end of the pipe is closed: reading ends at EOF.
  const auto noWait = Clock::now() + std::chrono::seconds(10);
  while (fill(noWait)) {
  }
  std::vector<std::string> lines;
  std::string line;
  while (readLine(line, noWait)) lines.push_back(line);
  return lines;
}

void DriverProcess::reap() {
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace fl::test
