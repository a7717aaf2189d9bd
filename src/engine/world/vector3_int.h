// An integer 3D vector: tile-map cells and cell bounds.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/math.h"

namespace engine {

struct Vector3Int {
  int x = 0, y = 0, z = 0;
  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr bool operator==(const Vector3Int&) const = default;
  constexpr Vector3 ToVector3() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }
  // The engine:: prefix is required, because the plain name would find this member instead.
  static Vector3Int FloorToInt(Vector3 v) {
    return {engine::FloorToInt(v.x), engine::FloorToInt(v.y), engine::FloorToInt(v.z)};
  }
  static constexpr Vector3Int zero() { return {0, 0, 0}; }
  static constexpr Vector3Int one() { return {1, 1, 1}; }
};

}  // namespace engine

// Lets cells key an unordered_map. Equal vectors hash alike because only the three compared fields
// are used.
template <>
struct std::hash<engine::Vector3Int> {
  size_t operator()(const engine::Vector3Int& v) const noexcept {
    // Going through uint32_t keeps a negative value from being sign-extended over the upper 32
    // bits.
    uint64_t h = static_cast<uint32_t>(v.x);
    // Multiplication binds before the xor, so the order of the coordinates matters: (1, 2, 0) and
    // (2, 1, 0) are mixed differently.
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(v.y);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(v.z);
    // Folds high bits into the low ones.
    return static_cast<size_t>(h ^ (h >> 29));
  }
};
