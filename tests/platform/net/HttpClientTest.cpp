/*
 * Runs HttpClient::get and the Response it gives back against a loopback server that the fixture
 * makes anew for each test. A typical test registers how a path answers, calls get, and then pulls
 * the body through read. A failure shows as status 0 with its reason in error(), and it can come
 * from get itself or later, when a Response that began with 200 fails while its body is read. The
 * order of the status, read and error checks is therefore part of what is tested.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/platform/net/LoopbackFixture.h"

namespace fl::net {
namespace {

using testing::kStatusCases;
using testing::LoopbackTest;
using testing::StatusCase;
using namespace std::chrono_literals;

// Reads the rest of a body in pieces of `piece` bytes.
std::string readAll(Response& r, std::size_t piece = 4096) {
  std::string out;
  std::string buf(piece, '\0');
  while (std::size_t n = r.read(buf.data(), buf.size())) out.append(buf.data(), n);
  // A read of 0 ends the loop for a failed body as well as for a finished one, so a caller that
  // must tell them apart looks at error() or status() afterwards.
  return out;
}

using HttpClientTest = LoopbackTest;

class HttpClientStatusTest : public HttpClientTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(HttpClientStatusTest, GivesStatusAndBody) {
  const StatusCase& c = GetParam();
  server.serveFixed("/page", c.status, c.body);
  Response r = HttpClient::get(server.url("/page"), quickSettings());
  // The table's 301 is served without a Location, so there is nothing to follow and the 301 itself
  // is expected here with its body.
  EXPECT_EQ(r.status(), c.status);
  EXPECT_EQ(r.error(), "");  // an answer is not an error, whatever its status
  EXPECT_EQ(readAll(r), c.body);
  EXPECT_EQ(r.error(), "");
}

// The suffix must be unique within the suite, so two rows of the table with the same status would
// clash; 404 becomes "Status404".
INSTANTIATE_TEST_SUITE_P(Statuses, HttpClientStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& p) { return "Status" + std::to_string(p.param.status); });

TEST_F(HttpClientTest, ReadGivesAtMostWhatWasAskedAndReassembles) {
  const std::string body = "0123456789abcdefghijklmnopqrstuvwxyz";
  server.serveFixed("/page", 200, body);
  Response r = HttpClient::get(server.url("/page"), quickSettings());
  char four[4];
  ASSERT_EQ(r.read(four, sizeof four), 4u);
  EXPECT_EQ(std::string(four, 4), "0123");
  // After the first four bytes 32 are left, so pieces of 5 give six full reads and one of 2 before
  // the 0.
  EXPECT_EQ(readAll(r, 5), body.substr(4));
  EXPECT_EQ(r.read(four, sizeof four), 0u);  // the end stays the end
}

TEST_F(HttpClientTest, ShortBodyEndsTheReadEarly) {
  server.serveFixed("/short", 200, "tiny page");
  Response r = HttpClient::get(server.url("/short"), quickSettings());
  char buf[80];
  // A single read gathers the whole body: it may give less than was asked only because the body
  // ended.
  EXPECT_EQ(r.read(buf, sizeof buf), 9u);
  EXPECT_EQ(std::string(buf, 9), "tiny page");
  EXPECT_EQ(r.read(buf, sizeof buf), 0u);
  EXPECT_EQ(r.error(), "");
}

TEST_F(HttpClientTest, FirstBytesOfAHugeBodyCostOnlyThoseBytes) {
  constexpr std::size_t kBody = 50u << 20;
  server.serveGenerated("/huge", kBody);
  Response r = HttpClient::get(server.url("/huge"), quickSettings());
  ASSERT_EQ(r.status(), 200) << r.error();
  char buf[80];
  ASSERT_EQ(r.read(buf, sizeof buf), 80u);
  for (std::size_t i = 0; i < 80; ++i) ASSERT_EQ(buf[i], fl::test::HttpTestServer::generatedByte(i)) << i;
  r.close();
  EXPECT_EQ(r.read(buf, sizeof buf), 0u);
  // The counters are looked at only once the server is done with the request; before that the
  // hangup might not be counted yet.
  ASSERT_TRUE(server.waitFinished("/huge", 1, 10s));
  const auto seen = server.stats("/huge");
  EXPECT_EQ(seen.hangups, 1u);
  // The socket buffers on both sides take some megabytes at most.
  EXPECT_LT(seen.bodyBytesSent, kBody / 8);
}

TEST_F(HttpClientTest, SilentServerTimesOutInGet) {
  server.serveSilent("/silent");
  Response r = HttpClient::get(server.url("/silent"), quickSettings(0.5));
  EXPECT_EQ(r.status(), 0);
  EXPECT_EQ(r.error(), "timed out after 0.5 s");
  char buf[8];
  EXPECT_EQ(r.read(buf, sizeof buf), 0u);
}

TEST_F(HttpClientTest, SlowBodyTimesOutWhileReading) {
  // At one byte every 100 ms the 40 bytes need about 4 s, so the headers arrive within the 0.5 s
  // limit and the body does not.
  server.serveSlow("/slow", std::string(40, 's'), 1, 100ms);
  Response r = HttpClient::get(server.url("/slow"), quickSettings(0.5));
  ASSERT_EQ(r.status(), 200);
  char buf[80];
  EXPECT_EQ(r.read(buf, sizeof buf), 0u);  // a failed body is not handed out in part
  EXPECT_EQ(r.status(), 0);
  EXPECT_EQ(r.error(), "timed out after 0.5 s");
}

TEST_F(HttpClientTest, ResetWhileReadingFails) {
  server.serveReset("/reset", "the first part", 10000);
  Response r = HttpClient::get(server.url("/reset"), quickSettings());
  // The reset is met only by reading on, so the body is drained first; the bytes that came before
  // it are not checked.
  readAll(r);
  EXPECT_EQ(r.status(), 0);
  EXPECT_EQ(r.error(), "connection reset");
}

TEST_F(HttpClientTest, RefusedConnectionGivesStatusZero) {
  Response r = HttpClient::get(closedPortUrl(), quickSettings());
  EXPECT_EQ(r.status(), 0);
  EXPECT_EQ(r.error(), "connection refused");
}

TEST_F(HttpClientTest, AnswerThatIsNotHttpIsAProtocolError) {
  server.serveRaw("/raw", "this is not a status line\r\n\r\n");
  Response r = HttpClient::get(server.url("/raw"), quickSettings());
  EXPECT_EQ(r.status(), 0);
  EXPECT_TRUE(r.error().starts_with("protocol error")) << r.error();
}

TEST_F(HttpClientTest, RedirectIsFollowedBeforeGetReturns) {
  server.serveFixed("/to", 200, "arrived");
  // The Location has no host, so the client has to resolve it against the address it asked for.
  server.serveFixed("/from", 301, "moved", "text/plain", {{"Location", "/to"}});
  Response r = HttpClient::get(server.url("/from"), quickSettings());
  EXPECT_EQ(r.status(), 200);
  EXPECT_EQ(readAll(r), "arrived");
}

TEST_F(HttpClientTest, ReadingPastTheCapFails) {
  // The stream takes chunks of up to 16 KiB; the cap is well above one.
  server.serveGenerated("/big", 300'000, false);
  WebSettings settings = quickSettings();
  settings.maxBodyBytes = 100'000;
  Response r = HttpClient::get(server.url("/big"), settings);
  ASSERT_EQ(r.status(), 200);
  char buf[80];
  EXPECT_EQ(r.read(buf, sizeof buf), 80u);  // under the cap: fine
  // The cap is crossed somewhere inside this loop, which turns the status from 200 to 0.
  readAll(r);
  EXPECT_EQ(r.status(), 0);
  EXPECT_EQ(r.error(), "body over the 100000-byte cap");
}

TEST_F(HttpClientTest, MovedResponseKeepsItsStream) {
  server.serveFixed("/page", 200, "moved along");
  Response first = HttpClient::get(server.url("/page"), quickSettings());
  Response second = std::move(first);
  EXPECT_EQ(second.status(), 200);
  EXPECT_EQ(readAll(second), "moved along");
}

}  // namespace
}  // namespace fl::net
