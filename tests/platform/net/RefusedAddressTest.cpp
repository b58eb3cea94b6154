/*
 * Feeds a table of unusable addresses to WebClient and HttpClient and expects both to turn each
 * one down before the loopback server counts a request. address() fills in the server's live port,
 * so an address that slipped through could reach a listening server and show up in
 * totalRequests(). A final test covers the accepting side by calling refusalOf directly, where an
 * empty string means no refusal.
 */
#include <gtest/gtest.h>

#include "platform/net/AddressCheck.h"
#include "platform/net/HttpClient.h"
#include "platform/net/WebClient.h"
#include "tests/platform/net/LoopbackFixture.h"

namespace fl::net {
namespace {

using namespace std::string_literals;

struct RefusedCase {
  const char* name;
  std::string url;  // "{port}" stands for the test server's port
  std::string error;
  // Set where the test fixes only the start of the message, leaving the detail after the bracket
  // open.
  bool errorIsPrefix = false;
};

class RefusedAddressTest : public testing::LoopbackTest, public ::testing::WithParamInterface<RefusedCase> {
 protected:
  std::string address() const {
    std::string url = GetParam().url;
    // The 6 is the length of "{port}". Addresses without the marker pass through unchanged.
    if (const auto at = url.find("{port}"); at != std::string::npos)
      url.replace(at, 6, std::to_string(server.port()));
    return url;
  }
  void expectError(std::string_view error) const {
    if (GetParam().errorIsPrefix)
      EXPECT_TRUE(error.starts_with(GetParam().error)) << error;
    else
      EXPECT_EQ(error, GetParam().error);
  }
};

TEST_P(RefusedAddressTest, WebClientRefusesAtOnce) {
  WebClient client(quickSettings());
  auto d = client.start(address());
  EXPECT_TRUE(d->done());  // already: no worker round trip
  EXPECT_FALSE(d->ok());
  EXPECT_EQ(d->status(), 0);
  expectError(d->error());
  EXPECT_EQ(client.inFlight(), 0u);
  // A refused address is still recorded as started, in the form it was given.
  EXPECT_EQ(client.startedUrls(), std::vector<std::string>{address()});
  EXPECT_EQ(server.totalRequests(), 0u);
}

TEST_P(RefusedAddressTest, HttpClientRefusesAtOnce) {
  Response r = HttpClient::get(address(), quickSettings());
  EXPECT_EQ(r.status(), 0);
  expectError(r.error());
  // A refused response must still be readable: it yields zero bytes at once.
  char buf[8];
  EXPECT_EQ(r.read(buf, sizeof buf), 0u);
  EXPECT_EQ(server.totalRequests(), 0u);
}

// LongScheme expects the 26-letter scheme to be cut to its first 16 letters plus "...". Nul needs
// the s suffix: as a plain literal the string would end at the \0 and become an ordinary,
// acceptable address.
INSTANTIATE_TEST_SUITE_P(
    Addresses, RefusedAddressTest,
    ::testing::Values(
        RefusedCase{"Ftp", "ftp://127.0.0.1:{port}/page", "refused scheme 'ftp'"},
        RefusedCase{"File", "file:///etc/passwd", "refused scheme 'file'"},
        RefusedCase{"Javascript", "javascript:alert(1)", "refused scheme 'javascript'"},
        RefusedCase{"Data", "data:text/plain,hello", "refused scheme 'data'"},
        RefusedCase{"LongScheme", "abcdefghijklmnopqrstuvwxyz://x", "refused scheme 'abcdefghijklmnop...'"},
        RefusedCase{"Empty", "", "refused empty address"},
        RefusedCase{"Words", "not an address", "refused address without an http or https scheme"},
        RefusedCase{"SchemeRelative", "//127.0.0.1:{port}/page", "refused address without an http or https scheme"},
        RefusedCase{"NoSlashes", "http:127.0.0.1:{port}/page", "refused malformed address (no '//' after the scheme)"},
        RefusedCase{"NoHost", "http://", "refused malformed address (", true},
        RefusedCase{"Space", "http://127.0.0.1:{port}/a page", "refused malformed address (", true},
        RefusedCase{"Newline", "http://127.0.0.1:{port}/page\r\nX-Injected: 1", "refused address with control characters"},
        RefusedCase{"Nul", "http://127.0.0.1:{port}/page\0.png"s, "refused address with control characters"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AddressCheck, AcceptsHttpAndHttpsInAnyCase) {
  for (const char* url : {"http://example.test/", "https://example.test/a?b=c", "HTTP://EXAMPLE.TEST",
                          "HttpS://example.test:8443/x#y", "http://[::1]:80/"})
    EXPECT_EQ(refusalOf(url), "") << url;
}

}  // namespace
}  // namespace fl::net
