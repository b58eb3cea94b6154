// The layout editor: one draggable picture per touch control in the
// customization panels. Dragging moves the picture's pivot under the finger
// and stores the control's position and its "Customized" flag at every
// movement; SetKey (at start and every frame) holds a customized control at
// its stored position. The eleven classes Fire_Drag ... Gernade_Drag are
// LayoutEditor<I> for control I of keys::Controls.
#pragma once

#include "controls/LayoutControl.h"
#include "platform/engine/ClassBuilder.h"

class LayoutEditorBase : public LayoutControl {
 public:
  void SetKey() { placeFromStore(false); }

  void onDrag(const fl::PointerEvent& event) override;
  void start() override { SetKey(); }
  void update() override { SetKey(); }

 protected:
  using LayoutControl::LayoutControl;
};

template <size_t I>
class LayoutEditor final : public LayoutEditorBase {
 public:
  LayoutEditor() : LayoutEditorBase(I) {}
  static void describe(fl::ClassBuilder<LayoutEditor>& c) {
    c.op("SetKey", static_cast<void (LayoutEditor::*)()>(&LayoutEditorBase::SetKey));
  }
};
