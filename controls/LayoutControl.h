// What the layout editor (the *_Drag classes) and the layout applier (the
// *_Drop classes) share: one control of the table keys::Controls, the
// object that is placed, the working copy of its position, and where the
// scene had put it, so that a reset of the layout can put it back.
//
// Beside the position, both apply the control's stored size (its object's
// scale, a factor of the scene's), opacity (its picture's alpha, a factor
// of the scene's) and, for a moved control, the screen edge or corner it
// keeps its distance to. A layout stored without those keys looks as it
// always did.
#pragma once

#include <cstddef>
#include <vector>

#include "core/StoreKeys.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Widgets.h"

class LayoutControl : public fl::Behaviour {
 public:
  static constexpr float kMinSize = 0.5f, kMaxSize = 2.0f;
  static constexpr float kMinOpacity = 0.2f, kMaxOpacity = 1.0f;

  // The controlled object; its scene field is named after the control ("Fire" ...).
  fl::Ref<fl::GameObject> controlled;
  // Working copy of the position: x, y, z.
  std::vector<float> ButtonPosition{0.0f, 0.0f, 0.0f};

  const keys::ControlKeys& controlKeys() const { return keys::Controls[index_]; }
  size_t controlIndex() const { return index_; }
  // True when the stored flag is exactly "true".
  bool customized() const;
  // The stored size and opacity factors, 1 when absent, kept in range.
  float storedSize() const;
  float storedOpacity() const;
  // The controlled object (and this behaviour's own object) back to where
  // they were when this behaviour was created, at the scene's size,
  // opacity and anchoring.
  void restoreScenePosition();

  void awake() override;

 protected:
  explicit LayoutControl(size_t index) : index_(index) {}
  // SetKey / GetKey: the stored position applied to the controlled object
  // when the control is customized (the applier also logs the flag); the
  // stored size and opacity whenever they are stored.
  void placeFromStore(bool logFlag);

 private:
  struct Placed {
    fl::Ref<fl::GameObject> object;
    fl::Vec3 position;
    fl::Vec3 scale;
    float alpha = 1;
  };
  static Placed remember(const fl::Ref<fl::GameObject>& o);
  static void putBack(const Placed& p);
  void applyLook();

  size_t index_;
  Placed self_, controlled_;
};

// The picture of a control whose alpha carries its opacity, or null.
fl::Image* controlPicture(fl::GameObject& o);
