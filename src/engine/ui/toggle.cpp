/*
 * Holds an on/off state and keeps it in step with an optional group. Clicks and both setters end
 * in Set, which stores the new state first and then tells the group; the group in turn calls Set
 * on the other toggles. Membership follows activity: enabling joins the group and disabling leaves
 * it.
 */
#include "engine/ui/toggle.h"

#include "engine/core/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/toggle_group.h"

namespace engine {

struct Toggle::Fields {
  static constexpr auto isOn = &Toggle::mIsOn;
  static constexpr auto group = &Toggle::mGroup;
};

HOST_REGISTER_COMPONENT(Toggle, "Toggle",
                        .Field<bool>("interactable", Selectable::Fields::interactable)
                            .Field<Ref<Graphic>>("targetGraphic", Selectable::Fields::targetGraphic)
                            .Field("isOn", Toggle::Fields::isOn)
                            .Field("group", Toggle::Fields::group));

ToggleGroup* Toggle::group() const { return mGroup.Get(); }

void Toggle::set_group(ToggleGroup* group) { SetGroup(group, true); }

// With setMemberValue false only the registration changes. OnDisable uses this to leave the group
// while mGroup remembers it, so OnEnable can join again.
void Toggle::SetGroup(ToggleGroup* group, bool setMemberValue) {
  if (ToggleGroup* old = mGroup.Get()) old->UnregisterToggle(this);
  if (setMemberValue) mGroup = Ref<ToggleGroup>(group);
  if (group && IsActive()) {
    group->RegisterToggle(this);
    // Joining while on turns the group's other toggles off.
    if (mIsOn) group->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool on, bool sendCallback) {
  if (mIsOn == on) return;
  const bool old = mIsOn;
  // Must be stored before NotifyToggleOn: the others may only go off if AnyTogglesOn already sees
  // this one on.
  mIsOn = on;
  ToggleGroup* g = mGroup.Get();
  if (g && g->IsActiveAndEnabled() && IsActive()) {
    // A group without switch-off keeps its last toggle on.
    if (mIsOn || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      mIsOn = true;
      g->NotifyToggleOn(this, sendCallback);
    }
  }
  // A switch-off undone by the group ends with mIsOn equal to old, so nothing is reported.
  if (sendCallback && mIsOn != old) onValueChanged.Invoke(mIsOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
  set_isOn(!mIsOn);
}

void Toggle::OnEnable() { SetGroup(mGroup.Get(), false); }

void Toggle::OnDisable() {
  SetGroup(nullptr, false);
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = mGroup.Get()) g->UnregisterToggle(this);
}

}  // namespace engine
