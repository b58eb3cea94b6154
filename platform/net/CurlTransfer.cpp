/*
 * Prepares a curl easy handle under the shared limits and words its failures as single lines. The
 * constructor does not throw on a curl error: it keeps the first one, so callers look at broken()
 * or setupError() before running the handle. Afterwards failureText() combines the result code
 * with the error buffer, the saved errno and the response status, all of which belong to that
 * handle's last transfer.
 */
#include "platform/net/CurlTransfer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace fl::net::detail {
namespace {

constexpr long kMaxRedirects = 5;

long millis(double seconds) {
  // A non-positive or absurd setting still gives a bounded, working limit.
  if (!(seconds > 0)) return 1;
  // The one-day ceiling also keeps the result, 86,400,000, within a 32-bit long.
  if (seconds > 86400) return 86400L * 1000;
  // Rounding may give 0, which curl takes as "use the default" or "no limit", hence the floor:
  // 0.0002 s becomes 1 ms, 2.5 s becomes 2500.
  return std::max(1L, std::lround(seconds * 1000));
}

std::string secondsText(double seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", seconds);
  return buf;
}

// Library messages may end in a newline or carry one inside; ours are one line.
std::string oneLine(std::string s) {
  // Replacing comes before trimming, so a trailing "\r\n" is already two spaces when the loop
  // below removes it.
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

void ensureCurlReady() {
  static std::once_flag once;
  // Threads that arrive together wait here until the one set-up has finished.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string capExceededText(std::size_t limit) {
  return "body over the " + std::to_string(limit) + "-byte cap";
}

CurlTransfer::CurlTransfer(const std::string& url, const WebSettings& settings)
    : settings_(settings) {
  ensureCurlReady();
  easy_ = curl_easy_init();
  if (!easy_) {
    // failureText() still works in this state, because it queries the handle only when there is
    // one.
    setupError_ = CURLE_OUT_OF_MEMORY;
    return;
  }
  // Options are applied in order; the first refusal is kept and reported.
  auto set = [this](CURLoption option, auto value) {
    // curl copies string options such as the address but keeps the bare pointer to errorBuffer_,
    // so this object must stay in place while the handle lives.
    if (setupError_ == CURLE_OK) setupError_ = curl_easy_setopt(easy_, option, value);
  };
  set(CURLOPT_ERRORBUFFER, errorBuffer_);
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  set(CURLOPT_CONNECTTIMEOUT_MS, millis(settings.connectTimeoutSeconds));
  set(CURLOPT_TIMEOUT_MS, millis(settings.totalTimeoutSeconds));
  set(CURLOPT_SSL_VERIFYPEER, settings.verifyTls ? 1L : 0L);
  set(CURLOPT_SSL_VERIFYHOST, settings.verifyTls ? 2L : 0L);
  // Worker threads must not get the library's alarm-based DNS time-outs.
  set(CURLOPT_NOSIGNAL, 1L);
  // Compressed bodies are decoded; the cap counts decoded bytes, so a small
  // compressed bomb cannot grow past it.
  set(CURLOPT_ACCEPT_ENCODING, "");
  set(CURLOPT_USERAGENT, "fireline/0.1");
}

CurlTransfer::~CurlTransfer() {
  if (easy_) curl_easy_cleanup(easy_);
}

long CurlTransfer::responseStatus() const {
  long code = 0;
  // Leaves 0 when no response has arrived yet.
  if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

std::string CurlTransfer::failureText(CURLcode code, bool overCap) const {
  // Tested first because a write callback that stops the transfer ends it with a general write
  // error, which would hide the real reason.
  if (overCap || code == CURLE_FILESIZE_EXCEEDED) return capExceededText(settings_.maxBodyBytes);
  const std::string detail = oneLine(errorBuffer_);
  const std::string withDetail = detail.empty() ? "" : " (" + detail + ")";
  long osErrno = 0;
  if (easy_) curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &osErrno);
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: {
      curl_off_t connectedAfter = 0;
      if (easy_) curl_easy_getinfo(easy_, CURLINFO_CONNECT_TIME_T, &connectedAfter);
      // The connect time stays 0 until a connection is made. Whichever limit is shorter ran out
      // first: with 10 s to connect and 3 s in total, the text says 3 s.
      if (connectedAfter == 0) {
        const double limit = std::min(settings_.connectTimeoutSeconds, settings_.totalTimeoutSeconds);
        return "connect timed out after " + secondsText(limit) + " s";
      }
      return "timed out after " + secondsText(settings_.totalTimeoutSeconds) + " s";
    }
    case CURLE_COULDNT_CONNECT:
      // curl has one code for failed connects; the errno singles out a refusal.
      if (osErrno == ECONNREFUSED) return "connection refused";
      return "could not connect" + withDetail;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "could not resolve the host name" + withDetail;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      // EPIPE means we wrote to a connection the peer had already closed.
      if (osErrno == ECONNRESET || osErrno == EPIPE) return "connection reset";
      return "connection failed" + withDetail;
    case CURLE_PARTIAL_FILE:
      return "connection closed before the whole body arrived";
    case CURLE_GOT_NOTHING:
      return "server closed the connection without a response";
    case CURLE_UNSUPPORTED_PROTOCOL:
      // The first address was checked already, so after a redirect status
      // this is its target; otherwise the answer was not HTTP.
      if (const long status = responseStatus(); status >= 300 && status < 400)
        return "refused redirect to a scheme other than http or https";
      return "protocol error" + withDetail;
    case CURLE_TOO_MANY_REDIRECTS:
      return "more than " + std::to_string(kMaxRedirects) + " redirects";
    case CURLE_URL_MALFORMAT:
      return "malformed address" + withDetail;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_RANGE_ERROR:
      return "protocol error" + withDetail;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return "TLS failure" + withDetail;
    default:
      return std::string(curl_easy_strerror(code)) + withDetail;
  }
}

}  // namespace fl::net::detail
