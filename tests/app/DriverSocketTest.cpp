// The driver on a socket, through the real executable: one client at a
// time, the same answers as on standard input, TCP on the loopback only
// unless asked, and a headless run that takes commands between its frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/driver/DriverServer.h"
#include "app/driver/JsonValues.h"
#include "tests/support/FirelineProcess.h"

namespace fl::app {
namespace {

using Game = test::FirelineProcess;
using Client = test::DriverClient;

// The process id keeps test programs running side by side apart. Within one process each call
// returns a path in the same folder, so the tests here share its "data" folder.
std::filesystem::path scratch(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("fl-socket-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

TEST(DriverSocket, OneClientAtATimeOnAUnixSocketAndTheRunOutlivesItsClients) {
  const auto path = scratch("drive.sock");
  Game game({"--drive", "--data-dir", scratch("data").string(), "--drive-listen", path.string()});
  // Clients connect only after the game has announced its address; for a Unix socket that is the
  // path itself.
  ASSERT_EQ(game.listening(), path.string());
  {
    // This block bounds the lives of first and second: both are gone at its end, which frees the
    // single place for next.
    Client first(path.string());
    ASSERT_TRUE(first.connected());
    const Json hello = first.ask(R"({"cmd":"hello","id":"h1"})");
    EXPECT_EQ(hello.at("id"), "h1");
    EXPECT_TRUE(hello.at("commands").contains("wait"));

    Client second(path.string());
    ASSERT_TRUE(second.connected()) << "the refusal is an answer, not a closed door";
    // The refusal is read without second having sent anything, so the server speaks first to a
    // client it turns away.
    const Json refused = Json::parse(second.line());
    EXPECT_EQ(refused.at("ok"), false);
    EXPECT_NE(refused.at("error").get<std::string>().find("one connection at a time"), std::string::npos);
    EXPECT_EQ(second.line(), "") << "and then it is closed";

    // Lines sent together are answered in order, each with its id.
    first.send("{\"cmd\":\"step\",\"frames\":3,\"id\":1}\n\n{\"cmd\":\"scene\",\"id\":2}\n");
    // The empty line between the two commands gets no answer, so the next line read belongs to
    // scene and not to an error.
    EXPECT_EQ(Json::parse(first.line()).at("frame"), 3);
    const Json scene = Json::parse(first.line());
    EXPECT_EQ(scene.at("id"), 2);
    EXPECT_EQ(scene.at("scene"), "Splash");
  }
  Client next(path.string());
  ASSERT_TRUE(next.connected());
  // Still 3, as first left it: with --drive, frames run only when a command asks for them, so the
  // time between clients does not count.
  EXPECT_EQ(next.ask(R"({"cmd":"scene"})").at("frame"), 3) << "the game goes on between clients";
  EXPECT_EQ(next.ask(R"({"cmd":"quit"})").at("ok"), true);
  // The answer to quit comes before the connection closes; the empty line after it marks the
  // close.
  EXPECT_EQ(next.line(), "");
  EXPECT_EQ(game.exitCode(), 0);
  // Looked at only after exitCode(), since the file is removed as the run ends.
  EXPECT_FALSE(std::filesystem::exists(path)) << "the socket file goes with the run";
}

TEST(DriverSocket, TcpListensOnTheLoopbackAtTheAnnouncedPort) {
  // Port 0 asks the system for any free port, so runs side by side cannot collide; the real one is
  // known only from the announcement.
  Game game({"--drive", "--data-dir", scratch("data").string(), "--drive-listen", "127.0.0.1:0"});
  const std::string address = game.listening();
  ASSERT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;
  EXPECT_NE(address, "127.0.0.1:0") << "the port bound is the one announced";
  Client c(address);
  ASSERT_TRUE(c.connected());
  // Half a second at 60 frames a second is 30 frames, counted from frame 0.
  EXPECT_EQ(c.ask(R"({"cmd":"advance","seconds":0.5})").at("frame"), 30);
  // An unknown command costs only an error answer; the connection stays open and takes the quit
  // below.
  EXPECT_EQ(c.ask(R"({"cmd":"flying"})").at("error"), "unknown command \"flying\"");
  EXPECT_EQ(c.ask(R"({"cmd":"quit"})").at("ok"), true);
  EXPECT_EQ(game.exitCode(), 0);
}

TEST(DriverSocket, AHeadlessRunTakesCommandsBetweenItsFramesAndEndsOnQuit) {
  const auto path = scratch("headless.sock");
  // A day of game time, far longer than the test needs, so the run is still going when the
  // commands arrive. In full it would be 86400 x 60 = 5184000 frames, the number looked for in the
  // summary.
  Game game({"--headless", "--seconds", "86400", "--data-dir", scratch("data").string(), "--drive-listen", path.string()});
  ASSERT_EQ(game.listening(), path.string());
  Client c(path.string());
  ASSERT_TRUE(c.connected());
  const Json before = c.ask(R"({"cmd":"scene"})");
  const Json stepped = c.ask(R"({"cmd":"step","frames":2})");
  // At least two more, not exactly two: the headless run adds frames of its own between the
  // commands.
  EXPECT_GE(stepped.at("frame").get<long long>(), before.at("frame").get<long long>() + 2);
  EXPECT_EQ(c.ask(R"({"cmd":"quit"})").at("ok"), true);
  const std::string summary = game.out().next();
  EXPECT_EQ(summary.rfind("headless: ", 0), 0u) << summary;
  EXPECT_EQ(summary.find("5184000 frames"), std::string::npos) << "the quit ended the run early: " << summary;
  EXPECT_EQ(game.exitCode(), 0);
}

TEST(DriverSocket, AddressesOtherThanTheLoopbackNeedToBeAllowed) {
  // A row that expects an error leaves out host, port and unixPath, so its two pointers are null.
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
      // Needed before the checks below, which would compare strings with the null pointers of a
      // refused row.
      continue;
    }
    ASSERT_TRUE(a) << c.text << ": " << why;
    EXPECT_EQ(a->unixPath, c.unixPath) << c.text;
    // Socket rows hold only fillers for host and port, so these are compared for TCP rows alone.
    if (!*c.unixPath) {
      EXPECT_EQ(a->host, c.host) << c.text;
      EXPECT_EQ(a->port, c.port) << c.text;
    }
  }

  // The same refusal through the executable: the reason goes to standard error and the exit code
  // is 2, with no address announced to wait for.
  Game refused({"--drive", "--data-dir", scratch("data").string(), "--drive-listen", "0.0.0.0:0"});
  const std::string error = refused.err().next();
  EXPECT_NE(error.find("--drive-listen listens on 127.0.0.1 only"), std::string::npos) << error;
  EXPECT_EQ(refused.exitCode(), 2);
}

}  // namespace
}  // namespace fl::app
