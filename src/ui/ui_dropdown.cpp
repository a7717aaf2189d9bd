/*
 * Collects options in a list of its own and copies them to the dropdown control on demand, while
 * passing selections to script functions. The control is looked up once, in Awake; without it,
 * options can still be collected, but refreshing and adding events do nothing.
 */
#include "ui/ui_dropdown.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "ui/tarnel_dropdown.h"

HOST_REGISTER_COMPONENT(host::UIDropdown, "UIDropdown", );

namespace host {

void UIDropdown::Awake() { mDropdown = engine::Ref<TarnelDropdown>(sceneObject()->GetComponent<TarnelDropdown>()); }

TarnelDropdown* UIDropdown::dropdown() const { return mDropdown.Get(); }

void UIDropdown::AddOption(const std::string& text, engine::Sprite* sprite) { mOptions.emplace_back(text, sprite); }

void UIDropdown::RemoveOption(const std::string& text) {
  auto it = std::find_if(mOptions.begin(), mOptions.end(), [&](const auto& o) { return o.text == text; });
  if (it != mOptions.end()) mOptions.erase(it);
}

void UIDropdown::Clear() {
  mOptions.clear();
  if (TarnelDropdown* d = mDropdown.Get()) d->ClearOptions();
}

void UIDropdown::Refresh() {
  TarnelDropdown* d = mDropdown.Get();
  if (!d) return;
  d->ClearOptions();
  d->AddOptions(mOptions);
}

void UIDropdown::AddEvent(luab::LuaFunction fn, luab::LuaFunction brocast) {
  TarnelDropdown* d = mDropdown.Get();
  if (!d || !fn) return;
  // func holds the latest function while the listeners add up: after adding A and then B, a value
  // change calls both, but the direct call in ShowDropItem goes to B.
  func = fn;
  if (brocast) d->brocast = brocast;
  // Each route calls the function it was added with.
  d->onValueChanged.AddListener([fn](int index) { fn.Call(index); });
}

void UIDropdown::ShowDropItem(int index) {
  TarnelDropdown* d = mDropdown.Get();
  // A missing control counts as having 0 options, so any index throws.
  const int size = d ? static_cast<int>(d->options().size()) : 0;
  if (index < 0 || index >= size)
    throw std::out_of_range("ShowDropItem: no option at index " + std::to_string(index) + " (the dropdown has " +
                            std::to_string(size) + ")");
  d->set_value(index);
  if (!func) return;
  // Copied because the script may assign a new func during the call.
  luab::LuaFunction fn = func;
  fn.Call(index);
}

}  // namespace host
