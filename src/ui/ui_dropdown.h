// UIDropdown: a script-built list of options for the TarnelDropdown on the same object,
// and the route of its selection changes to a script function. Option changes reach the
// control on Refresh (Clear empties both). Indexes count from 0.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/dropdown.h"
#include "lua/bridge/lua_function.h"

namespace host {

class TarnelDropdown;

class UIDropdown : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIDropdown"; }

  void AddOption(const std::string& text, engine::Sprite* sprite = nullptr);
  // Removes the first option with exactly this text.
  void RemoveOption(const std::string& text);
  void Clear();
  // The control's options become mOptions, in order.
  void Refresh();
  // With a dropdown and a function: routes the control's value changes to func(index)
  // (one more route per call) and, when given, sets the dropdown's brocast.
  void AddEvent(luab::LuaFunction func, luab::LuaFunction brocast);
  // Sets the control's value to index, then calls func(index). Throws std::out_of_range
  // when the control has no option at index (nothing changes then).
  void ShowDropItem(int index);

  TarnelDropdown* dropdown() const;
  const std::vector<engine::Dropdown::OptionData>& options() const { return mOptions; }

  luab::LuaFunction func;

 protected:
  void Awake() override;

 private:
  engine::Ref<TarnelDropdown> mDropdown;
  std::vector<engine::Dropdown::OptionData> mOptions;
};

}  // namespace host
