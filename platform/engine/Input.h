// Input of the frame. Front ends, the driver and the autopilot feed it; what
// they feed applies from the next frame. Behaviours read it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/base/Math.h"

namespace fl {

// Engine key codes: printable keys use their ASCII code (the main-row digits
// 0 to 9 are 48 to 57, letters their lower-case code), the rest below.
namespace key {
constexpr int Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32;
constexpr int Digit0 = 48, Digit7 = 55, Digit8 = 56, Digit9 = 57;
constexpr int UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276;
constexpr int LeftShift = 304, LeftControl = 306;
constexpr int Mouse0 = 323, Mouse1 = 324;
}  // namespace key

enum class PointerPhase { Down, Move, Up };

// A raw pointer event from a front end, routed to widgets at the next frame.
struct PointerInput {
  int id = 0;  // finger or mouse button
  PointerPhase phase = PointerPhase::Down;
  Vec2 position;
};

struct DragEvent {
  Handle target;  // the object being dragged
  Vec2 position;  // pointer position, screen pixels from the bottom-left corner
  int pointerId = 0;
};

class Input {
 public:
  // Feeding.
  void pressKey(int code);    // goes down in the next frame (and is held until released)
  void releaseKey(int code);  // released in the next frame
  void tapKey(int code);      // down in the next frame, released after it
  void setAxis(std::string name, float value);
  void setPointer(Vec2 p) { pendingPointer_ = p; }
  void queueDrag(Handle target, Vec2 to, int pointerId = 0);
  // Raw pointer events, hit-tested against the widgets at the next frame.
  void queuePointer(PointerInput p) { pendingPointers_.push_back(p); }

  // Reading.
  bool keyDown(int code) const { return down_.count(code) != 0; }
  bool key(int code) const { return held_.count(code) != 0; }
  float axis(std::string_view name) const;
  Vec2 pointer() const { return pointer_; }

  // What has been fed for the next frame, in a fixed order: what a
  // recording keeps. Putting a kept feed back in place of whatever was fed
  // makes the next frame's input what it was when the feed was taken.
  struct Feed {
    std::vector<int> down, up, tapped;                 // ascending
    std::vector<std::pair<std::string, float>> axes;   // those that change, by name
    std::optional<Vec2> pointer;                       // when it moves
    std::vector<DragEvent> drags;
    std::vector<PointerInput> pointers;
    bool empty() const {
      return down.empty() && up.empty() && tapped.empty() && axes.empty() && !pointer && drags.empty() && pointers.empty();
    }
  };
  // Into `into`, reusing its room: a recording takes it every frame.
  void pending(Feed& into) const;
  void replacePending(Feed feed);

  // Engine: takes the fed input as this frame's.
  void beginFrame();
  std::vector<DragEvent> takeDrags() { return std::exchange(drags_, {}); }
  std::vector<PointerInput> takePointers() { return std::exchange(pointers_, {}); }
  void addDrag(DragEvent d) { drags_.push_back(d); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<int> down_, held_, pendingDown_, pendingUp_, tapped_;
  std::unordered_map<std::string, float, Hash, std::equal_to<>> axes_, pendingAxes_;
  Vec2 pointer_{}, pendingPointer_{};
  std::vector<DragEvent> pendingDrags_, drags_;
  std::vector<PointerInput> pendingPointers_, pointers_;
};

}  // namespace fl
