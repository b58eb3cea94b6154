/*
 * Starts the fireline binary with its output on pipes, and talks to its driver over a socket. Both
 * directions of text go through a line reader that buffers bytes until a newline arrives. A test
 * usually starts the process, reads the announced address from its standard error, connects a
 * client there and exchanges one line per command. The process object owns the child and the pipe
 * ends, and the client owns its socket; both release them on destruction.
 */
#include "tests/support/FirelineProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "tests/support/BuildPaths.h"

extern char** environ;

namespace fl::test {

namespace {
// Two minutes for each wait for data, so a line that arrives in pieces may take longer in total.
constexpr int kGuardMs = 120'000;
}

std::string LineReader::next() {
  for (;;) {
    // One read may bring several lines, so the buffer is searched first and whatever follows the
    // newline is kept for the next call.
    if (size_t nl = buffer_.find('\n'); nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, kGuardMs) <= 0) return {};
    char chunk[4096];
    const ssize_t n = read(fd_, chunk, sizeof chunk);
    // Text without a closing newline is not returned as a line when the stream ends.
    if (n <= 0) return {};
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

FirelineProcess::FirelineProcess(std::vector<std::string> args, const std::vector<std::string>& env) {
  int out[2], err[2];
  // Close-on-exec keeps the pipe descriptors out of the child except for the copies made on 1 and
  // 2 below, since dup2 does not carry the flag over.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  const std::string binary = firelineBinary().string();
  args.insert(args.begin(), binary);
  std::vector<char*> argv;
  // These pointers refer to the strings inside args, so args must not change until the spawn is
  // done.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment(env);
  for (char** e = environ; *e; ++e) {
    const std::string_view var(*e);
    // The name keeps its '=', so an override of "PATH=" does not also hide a variable such as
    // "PATHS=".
    const auto name = var.substr(0, var.find('=') + 1);
    if (std::none_of(env.begin(), env.end(), [&](const std::string& o) { return o.rfind(name, 0) == 0; }))
      environment.emplace_back(var);
  }
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends, or reading would never reach end of file after the child
  // exits.
  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
  stdout_ = std::make_unique<LineReader>(out_);
  stderr_ = std::make_unique<LineReader>(err_);
  if (spawned != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + binary);
  }
}

FirelineProcess::~FirelineProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    // Waiting after the kill collects the child, so it does not stay behind as a zombie.
    waitpid(pid_, nullptr, 0);
  }
  close(out_);
  close(err_);
}

std::string FirelineProcess::listening() {
  // Uses up one line of standard error even when it is not the announcement.
  const std::string line = err().next();
  const std::string prefix = "fireline: the driver listens on ";
  if (line.rfind(prefix, 0) != 0) return {};
  return line.substr(prefix.size());
}

int FirelineProcess::exitCode() {
  int status = 0;
  waitpid(pid_, &status, 0);
  // Once collected, the process id may be reused by the system, so it is cleared to keep the
  // destructor from killing a stranger.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DriverClient::DriverClient(const std::string& address) {
  if (address.find('/') != std::string::npos) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un un{};
    un.sun_family = AF_UNIX;
    address.copy(un.sun_path, sizeof un.sun_path - 1);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&un), sizeof un) == 0;
  } else if (size_t colon = address.rfind(':'); colon != std::string::npos) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(static_cast<uint16_t>(std::stoi(address.substr(colon + 1))));
    inet_pton(AF_INET, address.substr(0, colon).c_str(), &in.sin_addr);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0;
  }
  reader_ = std::make_unique<LineReader>(fd_);
}

DriverClient::~DriverClient() {
  if (fd_ >= 0) close(fd_);
}

void DriverClient::send(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // A send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return where SIGPIPE would end the test program.
    const ssize_t n = ::send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

ProcessJson DriverClient::ask(const std::string& command) {
  // The newline ends the command, and the call then blocks until one line of answer arrives.
  send(command + "\n");
  const std::string answer = line();
  return answer.empty() ? ProcessJson() : ProcessJson::parse(answer);
}

}  // namespace fl::test
