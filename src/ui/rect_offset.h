// Margins of a rectangle in whole units: left, right, top and bottom (the padding of list
// layouts and of the scratch area). In templates: {"left": 0, "right": 0, "top": 0,
// "bottom": 0} or [left, right, top, bottom].
#pragma once

#include "engine/core/component_registry.h"

namespace host {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  constexpr bool operator==(const RectOffset&) const = default;
};

}  // namespace host

namespace engine {

template <>
struct FieldCodec<host::RectOffset> {
  static void Read(const Json& j, host::RectOffset& v, LoadContext&) {
    if (j.is_array()) {
      using engine::JsonToInteger;
      v = {JsonToInteger<int>(j.at(0)), JsonToInteger<int>(j.at(1)), JsonToInteger<int>(j.at(2)), JsonToInteger<int>(j.at(3))};
      return;
    }
    auto side = [&j](const char* key) {
      auto it = j.find(key);
      return it == j.end() ? 0 : engine::JsonToInteger<int>(*it);
    };
    v.left = side("left");
    v.right = side("right");
    v.top = side("top");
    v.bottom = side("bottom");
  }
  static Json Write(const host::RectOffset& v, const SaveContext&) {
    return Json{{"left", v.left}, {"right", v.right}, {"top", v.top}, {"bottom", v.bottom}};
  }
};

}  // namespace engine
