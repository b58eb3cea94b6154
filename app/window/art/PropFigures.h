// The props as figures: medkits, coins, ammunition boxes, cars, trucks and
// wrecks, crates, drums and fences, and the trees and hills of the scenery. Built in metres about
// the prop's middle (`frame` holds its place and turn, `size` its extent),
// so a wheel stays round on a long truck.
#pragma once

#include "app/window/art/Figure.h"

namespace fl::window {

// A white case with a red cross on its lid and sides.
void medkitFigure(Figure& f, const Mat4& frame, Vec3 size);
// A gold coin standing on its edge, turned `spin` degrees about the vertical.
void coinFigure(Figure& f, const Mat4& frame, Vec3 size, float spin, Color gold);
// An olive ammunition box with a handle and rounds on top.
void ammoFigure(Figure& f, const Mat4& frame, Vec3 size);

enum class VehicleKind { Car, Wreck, Truck, CabTop };
// Front at +z. `paint` is the body's colour, `texture` its surface.
void vehicleFigure(Figure& f, const Mat4& frame, Vec3 size, VehicleKind kind, Color paint, std::string_view texture);

// A low-poly pine of that height, its foot at the frame's origin.
void treeFigure(Figure& f, const Mat4& frame, float height);

// Dressing, each filling its box: a wooden crate with battens on its edges,
// a drum with rims in that paint, a fence of posts and two rails along the
// box's longer side.
void crateFigure(Figure& f, const Mat4& frame, Vec3 size);
void barrelFigure(Figure& f, const Mat4& frame, Vec3 size, Color paint);
void fenceFigure(Figure& f, const Mat4& frame, Vec3 size);

}  // namespace fl::window
