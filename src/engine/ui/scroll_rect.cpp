/*
 * Moves a content rectangle inside a view by dragging, inertia and a spring at the edges. The drag
 * handlers record where a drag began and place the content relative to that; LateUpdate moves it
 * while no drag is on, measures the drag's speed and reports changes. Both paths share mViewBounds
 * and mContentBounds, which UpdateBounds must refresh before CalculateOffset reads them. Movement
 * from either path ends in SetContentAnchoredPosition, which respects the axes that are switched
 * off.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

// A nested struct may name private members, so the registration below can take pointers to them
// from outside the class.
struct ScrollRect::Fields {
  static constexpr auto content = &ScrollRect::mContent;
  static constexpr auto viewport = &ScrollRect::mViewport;
};

HOST_REGISTER_COMPONENT(ScrollRect, "ScrollRect",
                        .Field("content", ScrollRect::Fields::content)
                            .Field("viewport", ScrollRect::Fields::viewport)
                            .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::set_horizontal)
                            .Property("vertical", &ScrollRect::vertical, &ScrollRect::set_vertical)
                            .Property("movementType", &ScrollRect::movementType, &ScrollRect::set_movementType)
                            .Property("elasticity", &ScrollRect::elasticity, &ScrollRect::set_elasticity)
                            .Property("inertia", &ScrollRect::inertia, &ScrollRect::set_inertia)
                            .Property("decelerationRate", &ScrollRect::decelerationRate,
                                      &ScrollRect::set_decelerationRate));

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content dragged past an edge follows the pointer: less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  // A view without size would lead to a division by zero.
  if (viewSize == 0) return 0;
  float sign = overStretching < 0 ? -1.0f : 1.0f;
  // Grows towards viewSize ever more slowly: in a view of 100, a stretch of 100 gives (1 - 1 /
  // 1.55) * 100, about 35.5, and a stretch of 1000 about 84.6.
  return (1 - 1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1)) * viewSize * sign;
}

// A critically damped spring towards target (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Keeps omega finite when the elasticity is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x. It is 1 at x = 0 and falls towards 0, so a long frame brings the value
  // close to the target instead of throwing it far off.
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Do not overshoot.
  if ((target - current > 0) == (output > target)) {
    // Once past the target the value rests on it, and the speed becomes zero.
    output = target;
    velocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
  }
  return output;
}

}  // namespace

UiRect* ScrollRect::content() const { return mContent.Get(); }
void ScrollRect::set_content(UiRect* content) { mContent = Ref<UiRect>(content); }
UiRect* ScrollRect::viewport() const { return mViewport.Get(); }
void ScrollRect::set_viewport(UiRect* viewport) { mViewport = Ref<UiRect>(viewport); }
UiRect* ScrollRect::viewRect() const {
  if (UiRect* v = mViewport.Get()) return v;
  return sceneObject()->rect();
}

ScrollRect::Bounds2 ScrollRect::ContentBoundsInView() const {
  UiRect* content = mContent.Get();
  UiRect* view = viewRect();
  if (!content || !view) return {};
  Vector3 corners[4];
  content->GetWorldCorners(corners);
  // The ends start inverted so that the first corner sets both. Taking the extremes of all four
  // corners gives an upright box even if the content is rotated against the view.
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Vector3& c : corners) {
    Vector2 p = view->InverseTransformPoint(c).xy();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo, hi};
}

void ScrollRect::MeasureBounds(Bounds2& view, Bounds2& content) const {
  UiRect* vr = viewRect();
  Rect r = vr ? vr->rect() : Rect();
  view = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
  content = ContentBoundsInView();
  UiRect* c = mContent.Get();
  if (!c) return;
  // Content smaller than the view counts as the view's size, placed by its pivot.
  Vector2 size = content.size(), center = content.center();
  // The box grows about the pivot. Content at 0..60 in a view of 0..100 has an excess of 40: pivot
  // 0 moves the center from 30 to 50, so the box becomes 0..100 and needs no correction. Pivot 1
  // moves it to 10, the box becomes -40..60, and CalculateOffset then pulls the content to the
  // right edge.
  Vector2 excess = view.size() - size;
  Vector2 pivot = c->pivot();
  if (excess.x > 0) {
    center.x -= excess.x * (pivot.x - 0.5f);
    size.x = view.size().x;
  }
  if (excess.y > 0) {
    center.y -= excess.y * (pivot.y - 0.5f);
    size.y = view.size().y;
  }
  content = {center - size * 0.5f, center + size * 0.5f};
}

void ScrollRect::UpdateBounds() { MeasureBounds(mViewBounds, mContentBounds); }

// Gives the correction that closes a gap at a view edge after the content moves by delta from its
// stored bounds. It stays zero for unrestricted movement, for axes that are off and for gaps
// within 0.001.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (mMovementType == MovementType::Unrestricted) return offset;
  Vector2 lo = mContentBounds.min, hi = mContentBounds.max;
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !mHorizontal : !mVertical) continue;
    float mn = At(lo, axis) + At(delta, axis), mx = At(hi, axis) + At(delta, axis);
    float maxOffset = At(mViewBounds.max, axis) - mx;
    float minOffset = At(mViewBounds.min, axis) - mn;
    // With a view of 0..100, content moved to 20..220 gives minOffset -20 and is pushed back down;
    // content at -150..50 gives maxOffset 50 and is pushed up.
    if (minOffset < -0.001f)
      At(offset, axis) = minOffset;
    else if (maxOffset > 0.001f)
      At(offset, axis) = maxOffset;
  }
  return offset;
}

float ScrollRect::horizontalNormalizedPosition() const {
  Bounds2 view, content;
  MeasureBounds(view, content);
  float hidden = content.size().x - view.size().x;
  // Content that fits was grown to the view's size by MeasureBounds, so nothing is hidden and the
  // division below must be avoided; the answer is then one end or the other.
  if (hidden <= 0.0001f) return view.min.x > content.min.x ? 1.0f : 0.0f;
  // A view of 0..100 over content at -50..250 hides 200, so the position is 50 / 200 = 0.25.
  return (view.min.x - content.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
  Bounds2 view, content;
  MeasureBounds(view, content);
  float hidden = content.size().y - view.size().y;
  if (hidden <= 0.0001f) return view.min.y > content.min.y ? 1.0f : 0.0f;
  return (view.min.y - content.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  UiRect* content = mContent.Get();
  if (!content || axis < 0 || axis > 1) return;
  UpdateBounds();
  float hidden = At(mContentBounds.size(), axis) - At(mViewBounds.size(), axis);
  // Inverse of the getters: with the view starting at 0 and 200 hidden, value 0.25 puts the
  // content's low edge at -50. The value is not clamped, so one outside 0..1 moves the content
  // past an edge.
  float contentMin = At(mViewBounds.min, axis) - value * hidden;
  Vector3 local = content->localPosition();
  float current = axis == 0 ? local.x : local.y;
  float wanted = current + contentMin - At(mContentBounds.min, axis);
  // Smaller differences are ignored, so setting the present position again leaves the velocity
  // alone.
  if (std::fabs(current - wanted) > 0.01f) {
    (axis == 0 ? local.x : local.y) = wanted;
    content->set_localPosition(local);
    // Otherwise leftover inertia would carry the content away from the position just set.
    At(mVelocity, axis) = 0;
    UpdateBounds();
  }
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  UiRect* content = mContent.Get();
  if (!content) return;
  Vector2 current = content->anchoredPosition();
  // An axis that is off keeps its present coordinate, so callers can compute both without
  // checking.
  if (!mHorizontal) position.x = current.x;
  if (!mVertical) position.y = current.y;
  if (position != current) {
    content->set_anchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // Content that is still coasting stops here, before a drag has begun.
  mVelocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !mContent) return;
  UpdateBounds();
  mPointerStartLocalCursor = Vector2::zero();
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, eventData.pressEventCamera(),
                                                           mPointerStartLocalCursor);
  // OnDrag works from these two start values, not from the last step, so rounding does not add up
  // and the content meets the pointer again after a pull past an edge.
  mContentStartPosition = mContent->anchoredPosition();
  mDragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // The velocity stays as LateUpdate last measured it, which lets the content coast on after
  // release.
  mDragging = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!mDragging || eventData.button != InputButton::Left || !IsActiveAndEnabled() || !mContent) return;
  Vector2 cursor;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                eventData.pressEventCamera(), cursor))
    return;
  UpdateBounds();
  Vector2 position = mContentStartPosition + (cursor - mPointerStartLocalCursor);
  // The stored bounds belong to the content's present place, so the delta is counted from there
  // and not from the start of the drag.
  Vector2 offset = CalculateOffset(position - mContent->anchoredPosition());
  position = position + offset;
  if (mMovementType == MovementType::Elastic) {
    // The offset has put the content exactly at its edge; elastic movement gives part of the pull
    // back. Pulled 100 too far in a view 100 wide, offset is -100 and RubberDelta about -35.5, so
    // the content ends about 35.5 past the edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, mViewBounds.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, mViewBounds.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  UiRect* content = mContent.Get();
  if (!content) return;
  UpdateBounds();
  // Unscaled time lets the view settle even when game time is slowed or stopped.
  const float dt = Engine::Get().time().unscaledDeltaTime;
  Vector2 offset = CalculateOffset(Vector2::zero());
  if (!mDragging && dt > 0 && (offset != Vector2::zero() || mVelocity != Vector2::zero())) {
    Vector2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (mMovementType == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = At(mVelocity, axis);
        // The target is the edge itself: the present position plus the correction still needed.
        At(position, axis) = SmoothDamp(At(content->anchoredPosition(), axis),
                                        At(content->anchoredPosition(), axis) + At(offset, axis), speed, mElasticity,
                                        dt);
        // Ends the slow tail of the movement, so that the view can come to rest.
        if (std::fabs(speed) < 1) speed = 0;
        At(mVelocity, axis) = speed;
      } else if (mInertia) {
        // The rate is the share of speed left after one second, so the decay does not depend on
        // the frame rate: at 0.135, a speed of 1000 falls to 135 in a second.
        At(mVelocity, axis) *= std::pow(mDecelerationRate, dt);
        if (std::fabs(At(mVelocity, axis)) < 1) At(mVelocity, axis) = 0;
        At(position, axis) += At(mVelocity, axis) * dt;
      } else {
        At(mVelocity, axis) = 0;
      }
    }
    if (mMovementType == MovementType::Clamped) {
      // The bounds still describe the content before this step, so the step is passed as the delta
      // and any excess is taken back before the content moves.
      offset = CalculateOffset(position - content->anchoredPosition());
      position = position + offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (mDragging && mInertia && dt > 0) {
    // Must run before UpdatePrevData overwrites mPrevPosition. Blending keeps one jerky frame from
    // setting the release speed: at dt 0.02, t is 0.2 and a fifth of the new speed counts.
    Vector2 newVelocity = (content->anchoredPosition() - mPrevPosition) / dt;
    float t = std::min(1.0f, dt * 10);
    mVelocity = {Lerp(mVelocity.x, newVelocity.x, t), Lerp(mVelocity.y, newVelocity.y, t)};
  }
  if (!mHasPrevData || mViewBounds != mPrevViewBounds || mContentBounds != mPrevContentBounds ||
      content->anchoredPosition() != mPrevPosition) {
    // The first pass after enabling only records a baseline and reports nothing.
    bool report = mHasPrevData;
    // Stored before the call, so content moved by a listener differs from the record and is
    // reported in the next pass.
    UpdatePrevData();
    if (report) onValueChanged.Invoke(normalizedPosition());
  }
}

void ScrollRect::UpdatePrevData() {
  if (UiRect* c = mContent.Get()) mPrevPosition = c->anchoredPosition();
  mPrevViewBounds = mViewBounds;
  mPrevContentBounds = mContentBounds;
  mHasPrevData = true;
}

void ScrollRect::OnEnable() { mHasPrevData = false; }

void ScrollRect::OnDisable() {
  // A drag cut short by disabling must not go on when the component is enabled again.
  mDragging = false;
  mVelocity = Vector2::zero();
}

}  // namespace engine
