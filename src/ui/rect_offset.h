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
      v = {j.at(0).get<int>(), j.at(1).get<int>(), j.at(2).get<int>(), j.at(3).get<int>()};
      return;
    }
    v.left = j.value("left", 0);
    v.right = j.value("right", 0);
    v.top = j.value("top", 0);
    v.bottom = j.value("bottom", 0);
  }
  static Json Write(const host::RectOffset& v, const SaveContext&) {
    return Json{{"left", v.left}, {"right", v.right}, {"top", v.top}, {"bottom", v.bottom}};
  }
};

}  // namespace engine
