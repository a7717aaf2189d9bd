// TarnelDropdown: the engine's dropdown, telling a script about each row of the open list
// as it is made: brocast(option text, row object), before the dropdown fills in the row's
// text and image. `count` is the index of the next row; it returns to 0 when the list
// closes.
#pragma once

#include "engine/core/scene_object.h"
#include "engine/ui/dropdown.h"
#include "lua/bridge/lua_function.h"

namespace host {

class TarnelDropdown : public engine::Dropdown {
 public:
  const char* TypeName() const override { return "TarnelDropdown"; }

  int count = 0;
  luab::LuaFunction brocast;

 protected:
  engine::SceneObject* CreateItem(engine::SceneObject* itemTemplate) override;
  void DestroyBlocker(engine::SceneObject* blocker) override;
};

}  // namespace host
