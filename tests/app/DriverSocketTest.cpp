// The driver on a socket, through the real executable: one client at a
// time, the same answers as on standard input, TCP on the loopback only
// unless asked, and a headless run that takes commands between its frames.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/driver/DriverServer.h"
#include "app/driver/JsonValues.h"

extern char** environ;

namespace fl::app {
namespace {

// Only a guard against a hung child: no test waits on it to make progress.
constexpr int kGuardMs = 120'000;

// Reads whole lines from a file descriptor.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  // The next line, or "" at end of file (or when the guard runs out).
  std::string next() {
    for (;;) {
      if (size_t nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, kGuardMs) <= 0) return {};
      char chunk[4096];
      const ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n <= 0) return {};
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  int fd_;
  std::string buffer_;
};

// fireline with its stdout and stderr on pipes.
class Game {
 public:
  explicit Game(std::vector<std::string> args) {
    int out[2], err[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    const std::string binary = std::string(FIRELINE_BINARY_DIR) + "/app/fireline";
    args.insert(args.begin(), binary);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
    stdout_ = std::make_unique<LineReader>(out_);
    stderr_ = std::make_unique<LineReader>(err_);
  }
  ~Game() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
  }
  LineReader& out() { return *stdout_; }
  LineReader& err() { return *stderr_; }
  // The address from the announcement, the run's first line on stderr.
  std::string listening() {
    const std::string line = err().next();
    const std::string prefix = "fireline: the driver listens on ";
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    return line.substr(std::min(line.size(), prefix.size()));
  }
  int exitCode() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::unique_ptr<LineReader> stdout_, stderr_;
};

// A client connection: a line out, a line back.
class Client {
 public:
  explicit Client(const std::string& address) {
    if (address.find('/') != std::string::npos) {
      fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un un{};
      un.sun_family = AF_UNIX;
      address.copy(un.sun_path, sizeof un.sun_path - 1);
      connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&un), sizeof un) == 0;
    } else {
      const size_t colon = address.rfind(':');
      fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in in{};
      in.sin_family = AF_INET;
      in.sin_port = htons(static_cast<uint16_t>(std::stoi(address.substr(colon + 1))));
      inet_pton(AF_INET, address.substr(0, colon).c_str(), &in.sin_addr);
      connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0;
    }
    reader_ = std::make_unique<LineReader>(fd_);
  }
  ~Client() { close(fd_); }
  bool connected() const { return connected_; }
  void send(const std::string& text) { EXPECT_EQ(write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size())); }
  std::string line() { return reader_->next(); }
  Json ask(const std::string& command) {
    send(command + "\n");
    const std::string answer = line();
    return answer.empty() ? Json() : Json::parse(answer);
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::unique_ptr<LineReader> reader_;
};

std::filesystem::path scratch(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("fl-socket-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

TEST(DriverSocket, OneClientAtATimeOnAUnixSocketAndTheRunOutlivesItsClients) {
  const auto path = scratch("drive.sock");
  Game game({"--drive", "--data-dir", scratch("data").string(), "--drive-listen", path.string()});
  ASSERT_EQ(game.listening(), path.string());
  {
    Client first(path.string());
    ASSERT_TRUE(first.connected());
    const Json hello = first.ask(R"({"cmd":"hello","id":"h1"})");
    EXPECT_EQ(hello.at("id"), "h1");
    EXPECT_TRUE(hello.at("commands").contains("wait"));

    Client second(path.string());
    ASSERT_TRUE(second.connected()) << "the refusal is an answer, not a closed door";
    const Json refused = Json::parse(second.line());
    EXPECT_EQ(refused.at("ok"), false);
    EXPECT_NE(refused.at("error").get<std::string>().find("one connection at a time"), std::string::npos);
    EXPECT_EQ(second.line(), "") << "and then it is closed";

    // Lines sent together are answered in order, each with its id.
    first.send("{\"cmd\":\"step\",\"frames\":3,\"id\":1}\n\n{\"cmd\":\"scene\",\"id\":2}\n");
    EXPECT_EQ(Json::parse(first.line()).at("frame"), 3);
    const Json scene = Json::parse(first.line());
    EXPECT_EQ(scene.at("id"), 2);
    EXPECT_EQ(scene.at("scene"), "Splash");
  }
  Client next(path.string());
  ASSERT_TRUE(next.connected());
  EXPECT_EQ(next.ask(R"({"cmd":"scene"})").at("frame"), 3) << "the game goes on between clients";
  EXPECT_EQ(next.ask(R"({"cmd":"quit"})").at("ok"), true);
  EXPECT_EQ(next.line(), "");
  EXPECT_EQ(game.exitCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(path)) << "the socket file goes with the run";
}

TEST(DriverSocket, TcpListensOnTheLoopbackAtTheAnnouncedPort) {
  Game game({"--drive", "--data-dir", scratch("data").string(), "--drive-listen", "127.0.0.1:0"});
  const std::string address = game.listening();
  ASSERT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;
  EXPECT_NE(address, "127.0.0.1:0") << "the port bound is the one announced";
  Client c(address);
  ASSERT_TRUE(c.connected());
  EXPECT_EQ(c.ask(R"({"cmd":"advance","seconds":0.5})").at("frame"), 30);
  EXPECT_EQ(c.ask(R"({"cmd":"flying"})").at("error"), "unknown command \"flying\"");
  EXPECT_EQ(c.ask(R"({"cmd":"quit"})").at("ok"), true);
  EXPECT_EQ(game.exitCode(), 0);
}

TEST(DriverSocket, AHeadlessRunTakesCommandsBetweenItsFramesAndEndsOnQuit) {
  const auto path = scratch("headless.sock");
  Game game({"--headless", "--seconds", "86400", "--data-dir", scratch("data").string(), "--drive-listen", path.string()});
  ASSERT_EQ(game.listening(), path.string());
  Client c(path.string());
  ASSERT_TRUE(c.connected());
  const Json before = c.ask(R"({"cmd":"scene"})");
  const Json stepped = c.ask(R"({"cmd":"step","frames":2})");
  EXPECT_GE(stepped.at("frame").get<long long>(), before.at("frame").get<long long>() + 2);
  EXPECT_EQ(c.ask(R"({"cmd":"quit"})").at("ok"), true);
  const std::string summary = game.out().next();
  EXPECT_EQ(summary.rfind("headless: ", 0), 0u) << summary;
  EXPECT_EQ(summary.find("5184000 frames"), std::string::npos) << "the quit ended the run early: " << summary;
  EXPECT_EQ(game.exitCode(), 0);
}

TEST(DriverSocket, AddressesOtherThanTheLoopbackNeedToBeAllowed) {
  struct Case {
    const char* text;
    bool any;
    const char* error;  // empty: accepted
    const char* host;
    int port;
    const char* unixPath;
  };
  const Case cases[] = {
      {"4000", false, "", "127.0.0.1", 4000, ""},
      {"localhost:0", false, "", "127.0.0.1", 0, ""},
      {"127.0.0.1:65535", false, "", "127.0.0.1", 65535, ""},
      {"/tmp/fl.sock", false, "", "", 0, "/tmp/fl.sock"},
      {"./fl.sock", false, "", "", 0, "./fl.sock"},
      {"0.0.0.0:4000", false, "listens on 127.0.0.1 only, unless --drive-listen-any is given (got host 0.0.0.0)"},
      {"0.0.0.0:4000", true, "", "0.0.0.0", 4000, ""},
      {"192.168.1.9:80", true, "", "192.168.1.9", 80, ""},
      {"65536", false, "needs PORT, HOST:PORT"},
      {"-1", false, "needs PORT, HOST:PORT"},
      {"host:12", true, "needs PORT, HOST:PORT"},
      {"127.0.0.1:", false, "needs PORT, HOST:PORT"},
      {"", false, "needs PORT, HOST:PORT"},
      {"/a/very/long/path/that/no/unix/socket/can/take/because/it/is/longer/than/the/hundred/and/eight/bytes/of/sun_path.sock",
       false, "the Unix socket path is longer than 107 bytes"},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto a = parseListenAddress(c.text, c.any, why);
    if (*c.error) {
      EXPECT_FALSE(a) << c.text;
      EXPECT_EQ(why.rfind(c.error, 0), 0u) << c.text << ": " << why;
      continue;
    }
    ASSERT_TRUE(a) << c.text << ": " << why;
    EXPECT_EQ(a->unixPath, c.unixPath) << c.text;
    if (!*c.unixPath) {
      EXPECT_EQ(a->host, c.host) << c.text;
      EXPECT_EQ(a->port, c.port) << c.text;
    }
  }

  Game refused({"--drive", "--data-dir", scratch("data").string(), "--drive-listen", "0.0.0.0:0"});
  const std::string error = refused.err().next();
  EXPECT_NE(error.find("--drive-listen listens on 127.0.0.1 only"), std::string::npos) << error;
  EXPECT_EQ(refused.exitCode(), 2);
}

}  // namespace
}  // namespace fl::app
