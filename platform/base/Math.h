// Small value types for positions, rotations and colours. Angles are degrees
// at the API, as in the scene files; the rotation math works in radians.
#pragma once

#include <algorithm>
#include <cmath>

namespace fl {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2, Vec2) = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }

  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  constexpr Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  constexpr Vec3& operator-=(Vec3 b) { return *this = *this - b; }
  constexpr Vec3& operator*=(float s) { return *this = *this * s; }
  friend constexpr bool operator==(Vec3, Vec3) = default;

  // Index 0 is x and 1 is y; every other index gives z, with no range check.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr float dot(Vec3 b) const { return x * b.x + y * b.y + z * b.z; }
  // Order matters: right cross up is forward, (1, 0, 0) x (0, 1, 0) = (0, 0, 1), and swapping the
  // two flips the sign.
  constexpr Vec3 cross(Vec3 b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
  constexpr float lengthSquared() const { return dot(*this); }
  float length() const { return std::sqrt(lengthSquared()); }
  Vec3 normalized() const {
    float l = length();
    // A vector too short to have a direction becomes zero rather than being divided by almost
    // nothing. lookRotation() relies on this to spot an empty direction.
    return l > 1e-8f ? *this / l : Vec3{};
  }
  static Vec3 min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
  static Vec3 max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
  static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
};

// Unit quaternion (x, y, z, w).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quat identity() { return {0, 0, 0, 1}; }

  // The axis may have any length but needs a direction. A quaternion stores half the angle: 90
  // degrees about up gives h = 45 degrees and (0, 0.707, 0, 0.707).
  static Quat angleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }

  // Rotation by z, then x, then y (degrees), the usual order for a
  // character: roll, pitch, heading.
  static Quat euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts first, hence z, x, y. For example, euler(0, 90, 0) turns forward
    // (0, 0, 1) to right (1, 0, 0).
    return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward());
  }
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }

  // Euler angles (degrees, each in [0, 360)) that euler() turns back into this rotation.
  Vec3 eulerAngles() const {
    // Inverse of Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can carry the value just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.8 degrees of straight up or down, heading and roll turn about nearly the same
    // axis and cannot be told apart. Roll is set to 0 and the heading takes the whole turn:
    // euler(90, 90, 30) comes back as about (90, 60, 0).
    if (std::fabs(sinX) > 0.9999f) {
      ex = std::asin(sinX);
      ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
      ez = 0;
    } else {
      ex = std::asin(sinX);
      ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
      ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    auto wrap = [](float r) {
      // fmod keeps the sign of its input, so -30 stays -30 here and the next line makes it 330.
      float d = std::fmod(r * kRadToDeg, 360.0f);
      return d < 0 ? d + 360.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
  }

  // Rotation whose forward (+z) looks along dir, with up kept near world up.
  static Quat lookRotation(Vec3 dir, Vec3 up = Vec3::up()) {
    Vec3 f = dir.normalized();
    if (f.lengthSquared() < 1e-12f) return identity();
    Vec3 r = up.cross(f);
    // When dir runs along the default up, the cross product vanishes and names no right axis, so
    // world right is used: dir (0, 1, 0) then gives u = (0, 0, -1).
    if (r.lengthSquared() < 1e-12f) r = Vec3::right();
    r = r.normalized();
    Vec3 u = f.cross(r);
    // Matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch takes the square root for a component that is large enough to divide by; s is
    // four times that component. For dir (0, 0, -1), a half turn, the trace is -1 and w is 0, so
    // the first formula would divide by zero. m11 is largest there, s is 4 and the result is (0,
    // 1, 0, 0).
    if (trace > 0) {
      float s = std::sqrt(trace + 1.0f) * 2.0f;
      q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
      float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
      q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
      float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
      q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
      float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
      q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
  }

  // The product applies b first and then a, so swapping the operands generally gives another
  // rotation.
  friend constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // Gives the same result as q * v * conjugate with fewer multiplications; it holds only for a
  // unit q.
  friend Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = u.cross(v) * 2.0f;
    return v + t * q.w + u.cross(t);
  }
  // Compares components, so q and -q count as different although they turn a vector the same way.
  friend constexpr bool operator==(Quat, Quat) = default;

  // Undoes the rotation, provided the quaternion has unit length.
  constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
  constexpr float dot(Quat b) const { return x * b.x + y * b.y + z * b.z + w * b.w; }
  Quat normalized() const {
    float l = std::sqrt(dot(*this));
    return l > 1e-8f ? Quat{x / l, y / l, z / l, w / l} : identity();
  }

  static Quat slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = a.dot(b);
    // b and -b are the same rotation, and the sign with a positive dot product lies on the shorter
    // way round. A d of -0.5 becomes 0.5, an arc of 60 degrees instead of 120.
    if (d < 0) {
      b = {-b.x, -b.y, -b.z, -b.w};
      d = -d;
    }
    // For nearly equal rotations sin(th) is close to zero and the division below would lose
    // precision. The straight line is close enough to the arc here, once brought back to unit
    // length.
    if (d > 0.9995f) {
      Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
      return r.normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    // The weights run from (1, 0) at t = 0 to (0, 1) at t = 1. Halfway along a 60 degree arc both
    // are 0.5 / 0.866 = 0.577.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
  }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  // From 0..255 channels.
  static constexpr Color rgb255(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  friend constexpr bool operator==(Color, Color) = default;
};

// a at 0, b at 1, each channel on the straight line between.
constexpr Color mixed(Color a, Color b, float t) {
  // t is not clamped, unlike in slerp(). A channel going from 0.2 to 0.6 reads 0.3 at t = 0.25 and
  // 0.8 at t = 1.5.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace fl
