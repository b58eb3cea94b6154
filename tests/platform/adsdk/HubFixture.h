// A hub with the default half-second load delay, a list that handlers write
// what they saw into, and a clock helper.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adsdk/AdHub.h"

namespace fl::adsdk::testing {

class HubTest : public ::testing::Test {
 protected:
  static constexpr double kDelay = 0.5;

  // Moves the hub's clock on by seconds in one tick.
  void advance(double seconds) { hub.tick(hub.now() + seconds); }
  // A handler that notes what happened.
  auto note(std::string what) {
    return [this, what] { seen.push_back(what); };
  }
  auto noteMessage(std::string what) {
    return [this, what](const std::string& message) { seen.push_back(what + ":" + message); };
  }
  using Seen = std::vector<std::string>;

  AdHub hub{AdHubSettings{kDelay}};
  Seen seen;
};

}  // namespace fl::adsdk::testing
