// A value between a minimum and a maximum, set by script or by pressing and dragging
// along the slider. The fill and handle rectangles (optional) follow the value.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class UiRect;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  const char* TypeName() const override { return "Slider"; }

  float minValue() const { return mMinValue; }
  void set_minValue(float v);
  float maxValue() const { return mMaxValue; }
  void set_maxValue(float v);
  bool wholeNumbers() const { return mWholeNumbers; }
  void set_wholeNumbers(bool on);
  // Clamped to min..max and rounded with wholeNumbers; a change is reported.
  float value() const;
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value as 0..1 of the range (0 for an empty range).
  float normalizedValue() const;
  void set_normalizedValue(float v);
  Direction direction() const { return mDirection; }
  void set_direction(Direction d);
  UiRect* fillRect() const;
  void set_fillRect(UiRect* rect);
  UiRect* handleRect() const;
  void set_handleRect(UiRect* rect);

  Event<float> onValueChanged;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  struct Fields;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool sendCallback);
  float ClampValue(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  bool MayDrag(const PointerEventData& eventData) const;
  int axis() const;
  bool reverseValue() const;

  float mMinValue = 0;
  float mMaxValue = 1;
  bool mWholeNumbers = false;
  float mValue = 0;
  Direction mDirection = Direction::LeftToRight;
  Ref<UiRect> mFillRect;
  Ref<UiRect> mHandleRect;
};

}  // namespace engine
