/*
 * Clears the stored layout first and only then restores the controls in the scene, so no old key
 * is left when they are put back. It is static and needs only the engine, so it runs without a
 * ResetLayout object.
 */
#include "controls/ResetLayout.h"

#include "controls/LayoutControl.h"
#include "core/StoreKeys.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

void ResetLayout::reset(fl::Engine& engine) {
  fl::store::Store& s = engine.store();
  for (const keys::ControlKeys& k : keys::Controls)
    for (const fl::store::Key& key : k.all()) s.remove(key);
  // Inactive panels too: their pictures show the scene layout when opened.
  engine.forEachObject([](fl::GameObject& o) {
    for (const auto& c : o.components())
      if (auto* control = dynamic_cast<LayoutControl*>(c.get())) control->restoreScenePosition();
  });
}

FL_CLASS(ResetLayout, "ResetLayout") { c.op("btn_Reset", &ResetLayout::btn_Reset); }
