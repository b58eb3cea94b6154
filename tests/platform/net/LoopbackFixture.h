#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/net/WebSettings.h"
#include "tests/support/HttpTestServer.h"

namespace fl::net::testing {

// A fresh loopback server per test, and settings whose time-outs are short
// enough that a failing case ends quickly but long enough for a loaded machine.
class LoopbackTest : public ::testing::Test {
 protected:
  static WebSettings quickSettings(double totalSeconds = 10) {
    WebSettings s;
    s.connectTimeoutSeconds = 5;
    s.totalTimeoutSeconds = totalSeconds;
    return s;
  }

  // An address on this machine where nothing listens any more.
  static std::string closedPortUrl() {
    fl::test::HttpTestServer gone;
    return gone.url("/nothing");
  }

  fl::test::HttpTestServer server;
};

// The same table of answers serves both clients.
struct StatusCase {
  int status;
  const char* body;
  bool okForWebClient;
};

inline const StatusCase kStatusCases[] = {
    {200, "two hundred", true},  {204, "", true},         {298, "almost last", true},
    {299, "last of the range", true}, {301, "moved, but no Location", false},
    {404, "no such page", false}, {500, "server broke", false},
};

}  // namespace fl::net::testing
