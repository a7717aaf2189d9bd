/*
 * Hooks into the engine dropdown's row creation and closing to announce each row to a script, with
 * a running index tying rows to options.
 */
#include "ui/tarnel_dropdown.h"

#include "ui/inherited_component_fields.h"

HOST_REGISTER_INHERITED_COMPONENT(host::TarnelDropdown, "TarnelDropdown", "Dropdown", );

namespace host {

engine::SceneObject* TarnelDropdown::CreateItem(engine::SceneObject* itemTemplate) {
  engine::SceneObject* row = Dropdown::CreateItem(itemTemplate);
  const auto& opts = options();
  // Scripts can write count, so both ends are checked; out of range, the row is still made and
  // counted.
  if (count >= 0 && count < static_cast<int>(opts.size()) && brocast) {
    luab::LuaFunction fn = brocast;
    fn.Call(opts[static_cast<size_t>(count)].text, row);
  }
  ++count;
  return row;
}

void TarnelDropdown::DestroyBlocker(engine::SceneObject* blocker) {
  count = 0;
  Dropdown::DestroyBlocker(blocker);
}

}  // namespace host
