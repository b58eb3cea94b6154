/*
 * Lets the first carrier survive and set the shared flag; later ones see it and destroy
 * themselves.
 */
#include "core/DontDestroyOnLoad.h"

#include "platform/engine/ClassBuilder.h"

bool DontDestroyOnLoad::created = false;

FL_CLASS(DontDestroyOnLoad, "DontDestroyOnLoad") {
  // Without this reset, a leftover flag would destroy the next first carrier.
  c.classField("created", &DontDestroyOnLoad::created).resetStatics([] { DontDestroyOnLoad::created = false; });
}

void DontDestroyOnLoad::awake() {
  log().info("Dont destroy : " + self().name());
  if (created) {
    destroy(self());
    return;
  }
  dontDestroyOnLoad(self());
  created = true;
}
