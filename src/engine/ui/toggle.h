// An on/off control flipped by a click, optionally one of a group.
#pragma once

#include "engine/ui/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  const char* TypeName() const override { return "Toggle"; }

  bool isOn() const { return mIsOn; }
  // Reports the change through onValueChanged; a group may keep it on.
  void set_isOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const;
  void set_group(ToggleGroup* group);

  Event<bool> onValueChanged;

  void OnPointerClick(PointerEventData& eventData) override;

  struct Fields;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Set(bool on, bool sendCallback);
  void SetGroup(ToggleGroup* group, bool setMemberValue);
  bool mIsOn = false;
  Ref<ToggleGroup> mGroup;
};

}  // namespace engine
