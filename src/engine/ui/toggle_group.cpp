/*
 * Enforces the group's rule by calling back into its toggles, whose own setters consult the group
 * again. Members are kept in order of registration, and loops that switch toggles walk a copy from
 * toggles(), so callbacks may change the membership meanwhile.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/ui/toggle.h"

namespace engine {

HOST_REGISTER_COMPONENT(ToggleGroup, "ToggleGroup",
                        .Property("allowSwitchOff", &ToggleGroup::allowSwitchOff, &ToggleGroup::set_allowSwitchOff));

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  std::erase_if(mToggles, [](const Ref<Toggle>& r) { return !r; });
  for (auto& r : mToggles)
    if (r.Get() == toggle) return;
  mToggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(mToggles, [toggle](const Ref<Toggle>& r) { return !r || r.Get() == toggle; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& r : mToggles)
    if (Toggle* t = r.Get()) out.push_back(t);
  return out;
}

// The given toggle must already be on. Otherwise, without allowSwitchOff, the last other toggle
// would find none on and switch itself back.
void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  for (Toggle* t : toggles()) {
    if (t == toggle) continue;
    if (sendCallback)
      t->set_isOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  auto all = toggles();
  return std::any_of(all.begin(), all.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool old = mAllowSwitchOff;
  // Lifted for the loop, because otherwise the last toggle on would refuse to go off; the old
  // setting is restored afterwards.
  mAllowSwitchOff = true;
  for (Toggle* t : toggles()) {
    if (sendCallback)
      t->set_isOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  mAllowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  auto all = toggles();
  if (!mAllowSwitchOff && !AnyTogglesOn() && !all.empty()) {
    all.front()->set_isOn(true);
    NotifyToggleOn(all.front());
  }
  auto on = ActiveToggles();
  // When several are on, the earliest registered one stays. It is still on during the loop, so the
  // rest are allowed to go off.
  for (size_t i = 1; i < on.size(); ++i) on[i]->set_isOn(false);
}

}  // namespace engine
