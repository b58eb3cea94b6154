// What the layout editor (the *_Drag classes) and the layout applier (the
// *_Drop classes) share: one control of the table keys::Controls, the
// object that is placed, the working copy of its position, and where the
// scene had put it, so that a reset of the layout can put it back.
#pragma once

#include <cstddef>
#include <vector>

#include "core/StoreKeys.h"
#include "platform/engine/Behaviour.h"

class LayoutControl : public fl::Behaviour {
 public:
  // The controlled object; its scene field is named after the control ("Fire" ...).
  fl::Ref<fl::GameObject> controlled;
  // Working copy of the position: x, y, z.
  std::vector<float> ButtonPosition{0.0f, 0.0f, 0.0f};

  const keys::ControlKeys& controlKeys() const { return keys::Controls[index_]; }
  // True when the stored flag is exactly "true".
  bool customized() const;
  // The controlled object (and this behaviour's own object) back to where
  // they were when this behaviour was created.
  void restoreScenePosition();

  void awake() override;

 protected:
  explicit LayoutControl(size_t index) : index_(index) {}
  // SetKey / GetKey: the stored position applied to the controlled object
  // when the control is customized; the applier also logs the flag.
  void placeFromStore(bool logFlag);

 private:
  struct Placed {
    fl::Ref<fl::GameObject> object;
    fl::Vec3 position;
  };
  static Placed remember(const fl::Ref<fl::GameObject>& o);
  static void putBack(const Placed& p);

  size_t index_;
  Placed self_, controlled_;
};
