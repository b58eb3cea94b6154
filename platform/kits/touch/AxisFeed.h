// The kit's virtual axes, and how the kit writes them: only when the kit's
// value changes, so a control at rest leaves the axis to other feeders (the
// driver, a keyboard front end). The engine applies a fed axis from the
// next frame on.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Input.h"

namespace fl::kits {

namespace axes {
inline constexpr std::string_view Horizontal = "Horizontal";  // movement, -1 left .. 1 right
inline constexpr std::string_view Vertical = "Vertical";      // movement, -1 back .. 1 forward
inline constexpr std::string_view MouseX = "Mouse X";         // look, per frame; > 0 for a swipe to the right
inline constexpr std::string_view MouseY = "Mouse Y";         // look, per frame; > 0 for a swipe up
}  // namespace axes

class AxisFeed {
 public:
  explicit AxisFeed(std::string_view axis) : axis_(axis) {}
  void publish(Input& input, float value) {
    if (value == last_) return;
    input.setAxis(axis_, value);
    last_ = value;
  }

 private:
  std::string axis_;
  float last_ = 0;
};

}  // namespace fl::kits
