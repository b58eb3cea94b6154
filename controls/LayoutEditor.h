// The layout editor: one draggable picture per touch control in the
// customization panels. Dragging moves the picture's pivot under the finger
// and stores the control's position and its "Customized" flag at every
// movement; SetKey (at start and every frame) holds a customized control
// at its stored position. With the layout tools on (LayoutTools.h), the
// drag also stores the screen edge or corner nearest to the control, a
// touch selects it for the panel's size and opacity sliders (LayoutTuner),
// and two fingers on it resize it by their spread instead of moving it.
// The eleven classes Fire_Drag ... Gernade_Drag are LayoutEditor<I> for
// control I of keys::Controls.
#pragma once

#include <map>

#include "controls/LayoutControl.h"
#include "platform/engine/ClassBuilder.h"

class LayoutTuner;

class LayoutEditorBase : public LayoutControl {
 public:
  void SetKey() { placeFromStore(false); }

  void onPointerDown(const fl::PointerEvent& event) override;
  void onPointerUp(const fl::PointerEvent& event) override;
  void onDrag(const fl::PointerEvent& event) override;
  void start() override { SetKey(); }
  void update() override { SetKey(); }

 protected:
  using LayoutControl::LayoutControl;

 private:
  // The drag step of one finger: the control moves.
  void move(const fl::PointerEvent& event);
  // Two fingers: the size follows their spread since the second came down
  // (the first call, with no pinch going, only takes the spread).
  void pinch();
  LayoutTuner* tuner() const;
  void keepHeldFingers(int current);

  std::map<int, fl::Vec2> fingers_;  // pointer id -> latest position
  float pinchFrom_ = 0;              // finger spread when the pinch began; 0: no pinch
  float sizeFrom_ = 1;
};

template <size_t I>
class LayoutEditor final : public LayoutEditorBase {
 public:
  LayoutEditor() : LayoutEditorBase(I) {}
  static void describe(fl::ClassBuilder<LayoutEditor>& c) {
    c.op("SetKey", static_cast<void (LayoutEditor::*)()>(&LayoutEditorBase::SetKey));
  }
};
