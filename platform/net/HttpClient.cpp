#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "platform/net/AddressCheck.h"
#include "platform/net/CurlTransfer.h"

namespace fl::net {
namespace {

constexpr int kPollMillis = 100;

struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

// The transfer runs on the caller's thread, driven only while the caller
// waits for something: the headers in get(), bytes in read(). When more bytes
// arrive than the current read asked for, the write callback pauses the
// transfer, so nothing more is taken from the socket and the server is held
// back by the connection's flow control.
struct Response::Stream {
  Stream(const std::string& url, const WebSettings& settings)
      : multi(curl_multi_init()), curl(url, settings), cap{settings.maxBodyBytes} {}
  ~Stream() {
    if (added) curl_multi_remove_handle(multi.get(), curl.handle());
  }

  // Empty when the transfer is running, else why it could not start.
  std::string start();
  // Drives the transfer until `enough` holds or the transfer ends.
  template <class Enough>
  void driveUntil(Enough enough);
  void resume();
  std::size_t buffered() const { return buffer.size() - readPos; }
  bool failed() const { return finished && result != CURLE_OK; }
  std::string failureText() const { return curl.failureText(result, cap.exceeded); }

  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);

  std::unique_ptr<CURLM, MultiDeleter> multi;  // outlives the easy handle below
  detail::CurlTransfer curl;
  detail::BodyCap cap;
  std::string buffer;  // received, not yet read: buffer[readPos..]
  std::size_t readPos = 0;
  std::size_t wanted = 0;  // bytes the current read asks for
  bool added = false;
  bool headersDone = false;
  bool sawLocation = false;
  bool paused = false;
  bool finished = false;
  CURLcode result = CURLE_OK;
};

std::string Response::Stream::start() {
  if (!multi) return "could not start the transfer (out of memory)";
  CURL* easy = curl.handle();
  CURLcode rc = curl.setupError();
  if (rc == CURLE_OK) rc = curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Stream::onHeader);
  if (rc == CURLE_OK) rc = curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  if (rc == CURLE_OK) rc = curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Stream::onBody);
  if (rc == CURLE_OK) rc = curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  if (rc != CURLE_OK) return curl.failureText(rc, false);
  if (curl_multi_add_handle(multi.get(), easy) != CURLM_OK) return "could not start the transfer";
  added = true;
  return {};
}

template <class Enough>
void Response::Stream::driveUntil(Enough enough) {
  while (!enough() && !finished) {
    int running = 0;
    curl_multi_perform(multi.get(), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      finished = true;
      result = msg->data.result;
    }
    // The library enforces the time-outs; the poll only waits for sockets.
    if (!enough() && !finished) curl_multi_poll(multi.get(), nullptr, 0, kPollMillis, nullptr);
  }
}

void Response::Stream::resume() {
  if (!paused) return;
  paused = false;
  // May deliver the held-back chunk right here, through onBody.
  curl_easy_pause(curl.handle(), CURLPAUSE_CONT);
}

std::size_t Response::Stream::onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& s = *static_cast<Stream*>(user);
  const std::size_t n = size * count;
  const std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    s.sawLocation = false;  // a new response, after a redirect or an interim one
  } else if (startsWithNoCase(line, "location:")) {
    s.sawLocation = true;
  } else if (line == "\r\n" || line == "\n") {
    const long code = s.curl.responseStatus();
    const bool followed = code >= 300 && code < 400 && code != 304 && s.sawLocation;
    if (code >= 200 && !followed) s.headersDone = true;
  }
  return n;
}

std::size_t Response::Stream::onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& s = *static_cast<Stream*>(user);
  const std::size_t n = size * count;
  s.headersDone = true;
  if (s.buffered() >= s.wanted) {
    s.paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  if (!s.cap.admit(n)) return CURL_WRITEFUNC_ERROR;
  if (s.readPos > 0) {
    s.buffer.erase(0, s.readPos);
    s.readPos = 0;
  }
  s.buffer.append(data, n);
  return n;
}

void Response::DropStream::operator()(Stream* stream) const { delete stream; }

std::size_t Response::read(char* buf, std::size_t n) {
  if (!stream_ || n == 0 || buf == nullptr) return 0;
  Stream& s = *stream_;
  s.wanted = n;
  s.resume();
  s.driveUntil([&] { return s.buffered() >= n; });
  s.wanted = 0;
  // A failed body is not handed out in part: what came before the failure is dropped.
  if (s.failed()) {
    fail(s.failureText());
    return 0;
  }
  const std::size_t copied = std::min(n, s.buffered());
  std::memcpy(buf, s.buffer.data() + s.readPos, copied);
  s.readPos += copied;
  return copied;
}

Response HttpClient::get(const std::string& url, const WebSettings& settings) {
  if (std::string refusal = refusalOf(url); !refusal.empty()) return Response(0, std::move(refusal), nullptr);
  Response::StreamPtr stream(new Response::Stream(url, settings));
  if (std::string why = stream->start(); !why.empty()) return Response(0, std::move(why), nullptr);
  stream->driveUntil([&] { return stream->headersDone; });
  if (stream->failed()) return Response(0, stream->failureText(), nullptr);
  const long status = stream->curl.responseStatus();
  return Response(status, {}, std::move(stream));
}

}  // namespace fl::net
