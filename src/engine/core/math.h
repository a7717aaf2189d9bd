// Small value types shared by the engine and the scripts: vectors, colours, rectangles.
#pragma once

#include <cmath>
#include <limits>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  // Comparison is exact, component by component, so two results that differ by rounding are
  // unequal and a NaN component makes a vector unequal even to itself.
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vector2 can be passed where a Vector3 is expected and lands on z = 0; going
  // back takes a call to xy(), which drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 xy() const { return {x, y}; }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
};

inline constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

struct Color {
  // Alpha starts at 1, so a default Color is opaque black; the fully transparent one is clear(),
  // with alpha 0.
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 size() const { return {width, height}; }
  // The min edges belong to the rectangle and the max edges do not, so a point on the border of
  // two touching rectangles is in just one. With x = 10 and width = 5, 10 is inside and 15 is not;
  // a zero or negative width or height contains nothing.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

// t is not held to 0..1, so values outside extrapolate: Lerp(10, 20, 1.5) gives 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// floor(v) as an int, held to the int range; NaN gives 0. Positions and sizes come from
// pointers and scene files, and a float outside the int range does not convert.
inline int FloorToInt(float v) {
  if (std::isnan(v)) return 0;
  const float f = std::floor(v);
  if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
  // 2147483647 has no exact float, so the bound is 2147483648, the first float too large for an
  // int. Whole values between the two bounds cast exactly.
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(f);
}

}  // namespace engine
