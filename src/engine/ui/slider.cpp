/*
 * Maps a number between two limits to the anchors of a fill and a handle rectangle, and a pointer
 * position back to the number. A press or drag goes through UpdateDrag and set_normalizedValue to
 * set_value. Set clamps, stores, redraws and then reports, but only if the value changed.
 * UpdateVisuals derives what is shown from the normalised value, so changes of limits, direction
 * or rectangles call it as well.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

struct Slider::Fields {
  static constexpr auto fillRect = &Slider::mFillRect;
  static constexpr auto handleRect = &Slider::mHandleRect;
};

HOST_REGISTER_COMPONENT(Slider, "Slider",
                        .Field<bool>("interactable", Selectable::Fields::interactable)
                            .Field<Ref<Graphic>>("targetGraphic", Selectable::Fields::targetGraphic)
                            .Field("fillRect", Slider::Fields::fillRect)
                            .Field("handleRect", Slider::Fields::handleRect)
                            .Property("direction", &Slider::direction, &Slider::set_direction)
                            .Property("minValue", &Slider::minValue, &Slider::set_minValue)
                            .Property("maxValue", &Slider::maxValue, &Slider::set_maxValue)
                            .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::set_wholeNumbers)
                            .Property("value", &Slider::value, &Slider::set_value));

namespace {
UiRect* ParentRect(UiRect* r) {
  if (!r) return nullptr;
  Transform* p = r->parent();
  return p ? p->AsRect() : nullptr;
}
}  // namespace

int Slider::axis() const {
  return mDirection == Direction::LeftToRight || mDirection == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reverseValue() const {
  // In these directions the value grows against the axis, so its low end lies at the right or the
  // top.
  return mDirection == Direction::RightToLeft || mDirection == Direction::TopToBottom;
}

void Slider::set_minValue(float v) {
  if (mMinValue == v) return;
  mMinValue = v;
  // Fits the value into the new range and reports it if it had to change.
  Set(mValue, true);
  // Needed even if the value stayed the same, since its share of the range did not: 5 fills half
  // of 0..10 but a quarter of 0..20.
  UpdateVisuals();
}

void Slider::set_maxValue(float v) {
  if (mMaxValue == v) return;
  mMaxValue = v;
  Set(mValue, true);
  UpdateVisuals();
}

void Slider::set_wholeNumbers(bool on) {
  if (mWholeNumbers == on) return;
  mWholeNumbers = on;
  Set(mValue, true);
  UpdateVisuals();
}

void Slider::set_direction(Direction d) {
  if (mDirection == d) return;
  mDirection = d;
  UpdateVisuals();
}

float Slider::value() const { return mWholeNumbers ? std::round(mValue) : mValue; }

float Slider::ClampValue(float v) const {
  // The limits may be given in reverse order, while std::clamp requires lo <= hi.
  float lo = std::min(mMinValue, mMaxValue), hi = std::max(mMinValue, mMaxValue);
  float c = std::clamp(v, lo, hi);
  return mWholeNumbers ? std::round(c) : c;
}

void Slider::Set(float v, bool sendCallback) {
  float next = ClampValue(v);
  // This also ends the recursion when a listener sets the value it was just given.
  if (mValue == next) return;
  mValue = next;
  UpdateVisuals();
  if (sendCallback) onValueChanged.Invoke(next);
}

float Slider::normalizedValue() const {
  if (std::fabs(mMaxValue - mMinValue) < 1e-6f) return 0;
  // Limits in reverse order work here without sorting: from 10 down to 0, value 8 gives -2 / -10 =
  // 0.2.
  return Clamp01((value() - mMinValue) / (mMaxValue - mMinValue));
}

void Slider::set_normalizedValue(float v) { set_value(Lerp(mMinValue, mMaxValue, Clamp01(v))); }

UiRect* Slider::fillRect() const { return mFillRect.Get(); }
void Slider::set_fillRect(UiRect* rect) {
  mFillRect = Ref<UiRect>(rect);
  UpdateVisuals();
}
UiRect* Slider::handleRect() const { return mHandleRect.Get(); }
void Slider::set_handleRect(UiRect* rect) {
  mHandleRect = Ref<UiRect>(rect);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float nv = normalizedValue();
  const int a = axis();
  if (UiRect* fill = mFillRect.Get()) {
    Vector2 lo = Vector2::zero(), hi = Vector2::one();
    auto* image = fill->sceneObject()->GetComponent<Image>();
    // A filled image cuts itself, so its rectangle keeps the full anchors. Otherwise the anchors
    // do the cutting: at 0.25 the fill spans 0..0.25 of its parent, or 0.75..1 when reversed.
    if (image && image->type() == Image::Type::Filled) {
      image->set_fillAmount(nv);
    } else if (reverseValue()) {
      (a == 0 ? lo.x : lo.y) = 1 - nv;
    } else {
      (a == 0 ? hi.x : hi.y) = nv;
    }
    fill->set_anchorMin(lo);
    fill->set_anchorMax(hi);
  }
  if (UiRect* handle = mHandleRect.Get()) {
    Vector2 lo = Vector2::zero(), hi = Vector2::one();
    // Both anchors meet at this point along the axis, so the handle moves without being stretched;
    // across the axis they span the parent.
    float at = reverseValue() ? 1 - nv : nv;
    (a == 0 ? lo.x : lo.y) = at;
    (a == 0 ? hi.x : hi.y) = at;
    handle->set_anchorMin(lo);
    handle->set_anchorMax(hi);
  }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
  return IsActive() && IsInteractable() && eventData.button == InputButton::Left;
}

// Anchors are shares of the parent, so the pointer is measured against the container and not
// against the handle, which moves with the value.
void Slider::UpdateDrag(const PointerEventData& eventData) {
  // The area the value maps onto: the handle's or the fill's container, else the slider.
  UiRect* area = ParentRect(mHandleRect.Get());
  if (!area) area = ParentRect(mFillRect.Get());
  if (!area) area = sceneObject()->rect();
  if (!area) return;
  Rect r = area->rect();
  float size = axis() == 0 ? r.width : r.height;
  // The negated test also refuses NaN, before size is used as a divisor.
  if (!(size > 0)) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, eventData.pressEventCamera(),
                                                                local))
    return;
  // Distance from the area's low edge: an area 200 wide with a centred pivot has r.x = -100, so
  // local.x = 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
  float along = axis() == 0 ? local.x - r.x : local.y - r.y;
  float v = Clamp01(along / size);
  set_normalizedValue(reverseValue() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  // Runs first, so the slider asks for the selection before listeners hear of a new value.
  Selectable::OnPointerDown(eventData);
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  UpdateDrag(eventData);
}

// The slider follows the pointer from the first movement instead of waiting for the drag
// threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnEnable() {
  // Fits the stored value into the limits without reporting it. Set does not redraw an unchanged
  // value, hence the separate call below.
  Set(mValue, false);
  UpdateVisuals();
}

}  // namespace engine
