// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
 public:
  const char* TypeName() const override { return "ToggleGroup"; }

  bool allowSwitchOff() const { return mAllowSwitchOff; }
  void set_allowSwitchOff(bool on) { mAllowSwitchOff = on; }

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Turns every other toggle off (with or without their callbacks).
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> toggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Without allowSwitchOff, turns the first toggle on when none is.
  void EnsureValidState();


 protected:
  void Start() override { EnsureValidState(); }
  void OnEnable() override { EnsureValidState(); }

 private:
  bool mAllowSwitchOff = false;
  std::vector<Ref<Toggle>> mToggles;
};

}  // namespace engine
