// Engine enumerations as tables of named numbers inside their class, so that scripts
// write `image.type = Image.Type.Filled`. Properties of enum type read and take the
// numbers (lua_convert.h).
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "lua/bridge/lua_class.h"

namespace luab {

// `path` is "Class.Enum" (not mapped, like class names); the value names are mapped.
template <class E>
void BindEnum(lua_State* L, const std::string& path, std::initializer_list<std::pair<const char*, E>> values) {
  Module table(L, path);
  for (const auto& [name, value] : values) table.Constant(name, static_cast<int>(value));
}

}  // namespace luab
