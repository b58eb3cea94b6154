// The layout applier: on each touch control of the gameplay scene, GetKey
// (at start and every frame) puts a customized control at the position the
// editor stored, logging the flag's value each time, so nothing else can
// move it for long. A control never customized keeps its scene position.
// The eleven classes Fire_Drop ... Gernade_Drop are LayoutApplier<I> for
// control I of keys::Controls.
#pragma once

#include "controls/LayoutControl.h"
#include "platform/engine/ClassBuilder.h"

class LayoutApplierBase : public LayoutControl {
 public:
  void GetKey() { placeFromStore(true); }

  void start() override { GetKey(); }
  void update() override { GetKey(); }

 protected:
  using LayoutControl::LayoutControl;
};

template <size_t I>
class LayoutApplier final : public LayoutApplierBase {
 public:
  LayoutApplier() : LayoutApplierBase(I) {}
  static void describe(fl::ClassBuilder<LayoutApplier>& c) {
    c.op("GetKey", static_cast<void (LayoutApplier::*)()>(&LayoutApplierBase::GetKey));
  }
};
