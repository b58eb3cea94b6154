#include "app/window/art/Figure.h"

#include <algorithm>

namespace fl::window {

void Figure::add(MeshId mesh, const Mat4& frame, Vec3 centre, Vec3 size, Color color, std::string_view texture,
                 Quat turn) {
  parts.push_back({mesh, frame * Mat4::trs(centre, turn, size), color, texture});
}

Mat4 translation(Vec3 t) { return Mat4::trs(t, Quat::identity(), Vec3::one()); }

Mat4 turnAbout(Vec3 pivot, Quat q) {
  return translation(pivot) * Mat4::trs({}, q, Vec3::one()) * translation(pivot * -1.0f);
}

Vec3 transformPoint(const Mat4& m, Vec3 p) {
  return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
          m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
          m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
}

Color shaded(Color c, float f) {
  return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f), c.a};
}

}  // namespace fl::window
