// The guns in 3-D: the same silhouettes as their pictures (GunArt), given
// thickness, so the gun in the player's hands, the one a soldier carries
// and the one lying on the ground are the gun the shop sold. Each model
// fills the unit box: x across, y up, z along the barrel (muzzle at +z).
#pragma once

#include "app/window/art/Figure.h"
#include "app/window/art/GunArt.h"

namespace fl::window {

// `frame` maps the unit box to where the gun is (its extent included).
void gunFigure(Figure& out, const Mat4& frame, GunModel model);

// The hand that holds it in the player's view, in the same frame: false
// for a gun drawn without one.
bool holdingHandFigure(Figure& out, const Mat4& frame, GunModel model);

// The muzzle's point in the unit box: where the flash shows.
Vec3 gunMuzzle(GunModel model);

}  // namespace fl::window
