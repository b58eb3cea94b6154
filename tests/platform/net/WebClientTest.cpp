/*
 * Runs WebClient against a loopback server whose answers are scripted per path, and checks what
 * each Download reports afterwards. The usual order is to register the path, start the download,
 * wait until the client is idle, and only then read the result. A transfer that breaks off is
 * expected to show status 0 and no text, while an HTTP error status keeps its status and body.
 * Later tests hold a slow transfer open to check cancelling, dropping the last reference, giving
 * up a wait and destroying the client.
 */
#include "platform/net/WebClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/platform/net/LoopbackFixture.h"

namespace fl::net {
namespace {

using testing::kStatusCases;
using testing::LoopbackTest;
using testing::StatusCase;
using namespace std::chrono_literals;

class WebClientTest : public LoopbackTest {
 protected:
  // Runs one download to its end.
  std::shared_ptr<Download> fetch(WebClient& client, const std::string& path) {
    auto d = client.start(server.url(path));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    EXPECT_TRUE(client.waitIdle(30)) << path;
    EXPECT_TRUE(d->done()) << path;
    return d;
  }

  // Blocks until the server has seen `count` requests on `path`.
  void awaitRequests(const std::string& path, std::size_t count) {
    // Polls for at least 60 s (6000 sleeps of 10 ms) before giving up, and returns as soon as the
    // count is reached.
    for (int i = 0; i < 6000 && server.stats(path).requests < count; ++i) std::this_thread::sleep_for(10ms);
    // A failure here leaves only this helper; the calling test carries on.
    ASSERT_GE(server.stats(path).requests, count) << path;
  }
};

class WebClientStatusTest : public WebClientTest, public ::testing::WithParamInterface<StatusCase> {};

// An HTTP error is not a transport failure: the body stays readable through text() and bytes(),
// and only ok() and error() tell the cases apart.
TEST_P(WebClientStatusTest, ReportsStatusBodyAndOk) {
  const StatusCase& c = GetParam();
  server.serveFixed("/page", c.status, c.body);
  WebClient client(quickSettings());
  auto d = fetch(client, "/page");
  EXPECT_EQ(d->status(), c.status);
  EXPECT_EQ(d->ok(), c.okForWebClient);
  EXPECT_EQ(d->text(), c.body);
  EXPECT_EQ(std::string(d->bytes().begin(), d->bytes().end()), c.body);
  if (c.okForWebClient)
    EXPECT_EQ(d->error(), "");
  else
    EXPECT_EQ(d->error(), "HTTP status " + std::to_string(c.status));
}

INSTANTIATE_TEST_SUITE_P(Statuses, WebClientStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& p) { return "Status" + std::to_string(p.param.status); });

TEST_F(WebClientTest, BinaryBodyArrivesByteForByte) {
  std::string body;
  // 7 and 256 share no factor, so every 256 steps produce each byte value once, including NUL, CR
  // and LF. The 4096 bytes hold 16 such rounds.
  for (int i = 0; i < 4096; ++i) body.push_back(static_cast<char>(i * 7 % 256));
  server.serveFixed("/bin", 200, body, "application/octet-stream");
  WebClient client(quickSettings());
  auto d = fetch(client, "/bin");
  ASSERT_TRUE(d->ok()) << d->error();
  // Must stop the test on a mismatch, since the std::equal below takes no end for the second range
  // and would read past a shorter body.
  ASSERT_EQ(d->bytes().size(), body.size());
  // char may be signed, so byte 255 could compare as -1 against 255; the cast puts both sides in
  // the same range.
  EXPECT_TRUE(std::equal(body.begin(), body.end(), d->bytes().begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
}

TEST_F(WebClientTest, SlowBodyPastTheTotalTimeOutFailsAsATimeOut) {
  server.serveSlow("/slow", std::string(40, 's'), 1, 100ms);  // about 4 s
  // One byte arrives every 100 ms, so the connection is never quiet for 0.5 s; it is the total
  // time that runs out.
  WebClient client(quickSettings(0.5));
  auto d = fetch(client, "/slow");
  EXPECT_FALSE(d->ok());
  EXPECT_EQ(d->status(), 0);
  EXPECT_EQ(d->error(), "timed out after 0.5 s");
  EXPECT_EQ(d->text(), "");  // no part of a failed body is handed out
}

TEST_F(WebClientTest, ResetMidBodyFails) {
  server.serveReset("/reset", "the first part", 10000);
  WebClient client(quickSettings());
  auto d = fetch(client, "/reset");
  EXPECT_FALSE(d->ok());
  EXPECT_EQ(d->status(), 0);
  EXPECT_EQ(d->error(), "connection reset");
  EXPECT_EQ(d->text(), "");
}

TEST_F(WebClientTest, RefusedConnectionFails) {
  WebClient client(quickSettings());
  // Started directly because fetch() builds its address from the running server, and this one must
  // point at a port where nobody listens.
  auto d = client.start(closedPortUrl());
  ASSERT_TRUE(client.waitIdle(30));
  EXPECT_FALSE(d->ok());
  EXPECT_EQ(d->status(), 0);
  EXPECT_EQ(d->error(), "connection refused");
}

TEST_F(WebClientTest, AnswerThatIsNotHttpIsAProtocolError) {
  server.serveRaw("/raw", "this is not a status line\r\n\r\n");
  WebClient client(quickSettings());
  auto d = fetch(client, "/raw");
  EXPECT_FALSE(d->ok());
  EXPECT_EQ(d->status(), 0);
  EXPECT_TRUE(d->error().starts_with("protocol error")) << d->error();
}

// One body size against the cap of 1000 bytes; declareLength is handed to serveGenerated.
struct CapCase {
  const char* name;
  std::size_t bodyBytes;
  bool declareLength;
  bool ok;
};

class WebClientCapTest : public WebClientTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(WebClientCapTest, BodyOverTheCapFailsInsteadOfBeingCut) {
  const CapCase& c = GetParam();
  server.serveGenerated("/body", c.bodyBytes, c.declareLength);
  WebSettings settings = quickSettings();
  // Must agree with the sizes in the case table and with the number in the expected error text.
  settings.maxBodyBytes = 1000;
  WebClient client(settings);
  auto d = fetch(client, "/body");
  EXPECT_EQ(d->ok(), c.ok) << d->error();
  if (c.ok) {
    EXPECT_EQ(d->text().size(), c.bodyBytes);
  } else {
    EXPECT_EQ(d->error(), "body over the 1000-byte cap");
    EXPECT_EQ(d->status(), 0);
    EXPECT_EQ(d->text(), "");
  }
}

// The cap is inclusive: 1000 bytes pass and 1001 fail, and the outcome must be the same for either
// value of declareLength.
INSTANTIATE_TEST_SUITE_P(Caps, WebClientCapTest,
                         ::testing::Values(CapCase{"ExactlyTheCapDeclared", 1000, true, true},
                                           CapCase{"ExactlyTheCapUndeclared", 1000, false, true},
                                           CapCase{"OneOverDeclared", 1001, true, false},
                                           CapCase{"OneOverUndeclared", 1001, false, false},
                                           CapCase{"FarOverUndeclared", 5'000'000, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(WebClientTest, FollowsARedirectOnTheSameScheme) {
  server.serveFixed("/to", 200, "arrived");
  // The Location is only a path, so the client has to resolve it against the address it asked for.
  server.serveFixed("/from", 302, "", "text/plain", {{"Location", "/to"}});
  WebClient client(quickSettings());
  auto d = fetch(client, "/from");
  EXPECT_TRUE(d->ok()) << d->error();
  EXPECT_EQ(d->text(), "arrived");
}

TEST_F(WebClientTest, RedirectToAnotherSchemeIsRefused) {
  server.serveFixed("/to-file", 302, "", "text/plain", {{"Location", "file:///etc/passwd"}});
  // Replaces the four letters "http" and keeps the rest, giving an ftp address with the same host
  // and port, so that only the scheme can be the reason for refusal.
  server.serveFixed("/to-ftp", 302, "", "text/plain", {{"Location", server.url("/x").replace(0, 4, "ftp")}});
  WebClient client(quickSettings());
  for (const char* path : {"/to-file", "/to-ftp"}) {
    auto d = fetch(client, path);
    EXPECT_FALSE(d->ok()) << path;
    EXPECT_EQ(d->error(), "refused redirect to a scheme other than http or https") << path;
    EXPECT_EQ(d->text(), "") << path;
  }
}

TEST_F(WebClientTest, RedirectLoopEndsAfterAFewHops) {
  server.serveFixed("/loop", 302, "", "text/plain", {{"Location", "/loop"}});
  WebClient client(quickSettings());
  auto d = fetch(client, "/loop");
  EXPECT_FALSE(d->ok());
  EXPECT_EQ(d->error(), "more than 5 redirects");
  // The first request plus five followed redirects make six; the sixth answer is again a redirect
  // and ends the download.
  EXPECT_EQ(server.stats("/loop").requests, 6u);
}

TEST_F(WebClientTest, CancelStopsARunningTransfer) {
  server.serveSlow("/slow", std::string(600, 's'), 1, 50ms);  // 30 s if left alone
  // The 60 s limit lies well above the 30 s transfer, so a time-out can't be mistaken for the
  // cancel.
  WebClient client(quickSettings(60));
  auto d = client.start(server.url("/slow"));
  // Waits until the server has the request, so that the cancel meets a transfer under way and not
  // one still to begin.
  awaitRequests("/slow", 1);
  EXPECT_FALSE(d->done());
  EXPECT_EQ(d->text(), "");  // nothing is visible while it runs
  EXPECT_EQ(client.inFlight(), 1u);
  d->cancel();
  // Ten seconds is well short of the 30 s body, so idling in time shows that the transfer was cut
  // short.
  ASSERT_TRUE(client.waitIdle(10));
  EXPECT_TRUE(d->done());
  EXPECT_FALSE(d->ok());
  EXPECT_EQ(d->error(), "cancelled");
  // The server sees the closed connection in its own time, possibly after the client is idle, so
  // its count of hangups is read only once it has finished.
  ASSERT_TRUE(server.waitFinished("/slow", 1, 10s));
  EXPECT_EQ(server.stats("/slow").hangups, 1u);
}

// With no Download left to ask, the outcome is judged from outside: the client goes idle early and
// the server records a hangup.
TEST_F(WebClientTest, DroppingEveryReferenceAbandonsTheTransfer) {
  server.serveSlow("/slow", std::string(600, 's'), 1, 50ms);
  WebClient client(quickSettings(60));
  auto d = client.start(server.url("/slow"));
  awaitRequests("/slow", 1);
  d.reset();  // the last reference
  ASSERT_TRUE(client.waitIdle(10));
  ASSERT_TRUE(server.waitFinished("/slow", 1, 10s));
  EXPECT_EQ(server.stats("/slow").hangups, 1u);
}

TEST_F(WebClientTest, WaitIdleGivesUpWhileATransferRuns) {
  server.serveSlow("/slow", std::string(600, 's'), 1, 50ms);
  WebClient client(quickSettings(60));
  auto d = client.start(server.url("/slow"));
  // The transfer needs about 30 s (600 bytes, one every 50 ms), so a 0.2 s wait must return false,
  // and giving up must leave the download running.
  EXPECT_FALSE(client.waitIdle(0.2));
  EXPECT_EQ(client.inFlight(), 1u);
  EXPECT_FALSE(d->done());
}

TEST_F(WebClientTest, DestructionCancelsInsteadOfWaitingForASlowServer) {
  server.serveSlow("/slow", std::string(600, 's'), 1, 50ms);
  // Declared outside the block so that it outlives the client and can be read after the destructor
  // has run.
  std::shared_ptr<Download> d;
  const auto begun = std::chrono::steady_clock::now();
  {
    WebClient client(quickSettings(60));
    d = client.start(server.url("/slow"));
    awaitRequests("/slow", 1);
  }
  // Waiting for the body would take 30 s; the bound only tells the two apart.
  EXPECT_LT(std::chrono::steady_clock::now() - begun, 10s);
  EXPECT_TRUE(d->done());
  EXPECT_EQ(d->error(), "cancelled");
  d->cancel();  // harmless after the client is gone
}

TEST_F(WebClientTest, ManyDownloadsRunTogether) {
  constexpr int kCount = 24;
  WebClient client(quickSettings());
  std::vector<std::shared_ptr<Download>> downloads;
  std::vector<std::string> urls;
  for (int i = 0; i < kCount; ++i) {
    const std::string path = "/item" + std::to_string(i);
    // Four bytes go out every 5 ms, so "body of /item10", 15 characters, takes four pieces and the
    // downloads have time to overlap.
    server.serveSlow(path, "body of " + path, 4, 5ms);
    urls.push_back(server.url(path));
    downloads.push_back(client.start(urls.back()));
  }
  // One wait covers all 24 downloads, as idle means that none is left in flight.
  ASSERT_TRUE(client.waitIdle(30));
  EXPECT_EQ(client.inFlight(), 0u);
  for (int i = 0; i < kCount; ++i) {
    EXPECT_TRUE(downloads[i]->ok()) << downloads[i]->error();
    // Each body names its own path, so a result delivered to the wrong Download would show.
    EXPECT_EQ(downloads[i]->text(), "body of /item" + std::to_string(i));
  }
  // The list keeps the order of the start calls, whatever order the downloads finish in.
  EXPECT_EQ(client.startedUrls(), urls);
}

}  // namespace
}  // namespace fl::net
