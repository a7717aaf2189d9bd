// A scroll view: a content rectangle moved inside a viewport by dragging, with elastic or
// clamped edges and inertia. Bounds are measured in the viewport's local space; the
// normalised position is 0..1 along each axis (0 = content's left or bottom edge at the
// viewport's). Movement and value reports happen in LateUpdate.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/event.h"
#include "engine/ui/event_handlers.h"
#include "engine/core/component.h"

namespace engine {

class UiRect;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  struct Bounds2 {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    bool operator==(const Bounds2&) const = default;
  };

  const char* TypeName() const override { return "ScrollRect"; }

  UiRect* content() const;
  void set_content(UiRect* content);
  // The viewport; its own rectangle when none is set.
  UiRect* viewport() const;
  void set_viewport(UiRect* viewport);
  UiRect* viewRect() const;
  bool horizontal() const { return mHorizontal; }
  void set_horizontal(bool on) { mHorizontal = on; }
  bool vertical() const { return mVertical; }
  void set_vertical(bool on) { mVertical = on; }
  MovementType movementType() const { return mMovementType; }
  void set_movementType(MovementType type) { mMovementType = type; }
  float elasticity() const { return mElasticity; }
  void set_elasticity(float v) { mElasticity = v; }
  bool inertia() const { return mInertia; }
  void set_inertia(bool on) { mInertia = on; }
  float decelerationRate() const { return mDecelerationRate; }
  void set_decelerationRate(float v) { mDecelerationRate = v; }

  Vector2 velocity() const { return mVelocity; }
  void set_velocity(Vector2 v) { mVelocity = v; }
  void StopMovement() { mVelocity = Vector2::zero(); }
  bool dragging() const { return mDragging; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void set_normalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
  }
  float horizontalNormalizedPosition() const;
  void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() const;
  void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  // Moves the content so the position on axis (0 horizontal, 1 vertical) is value.
  virtual void SetNormalizedPosition(float value, int axis);
  // Measures the viewport and the content again.
  void UpdateBounds();
  const Bounds2& viewBounds() const { return mViewBounds; }
  const Bounds2& contentBounds() const { return mContentBounds; }

  // Reports the normalised position whenever the content, its size or the viewport moved.
  Event<Vector2> onValueChanged;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  struct Fields;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void SetContentAnchoredPosition(Vector2 position);

 private:
  Bounds2 ContentBoundsInView() const;
  // Bounds measured now, without touching the stored ones.
  void MeasureBounds(Bounds2& view, Bounds2& content) const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void UpdatePrevData();

  Ref<UiRect> mContent;
  Ref<UiRect> mViewport;
  bool mHorizontal = true;
  bool mVertical = true;
  MovementType mMovementType = MovementType::Elastic;
  float mElasticity = 0.1f;
  bool mInertia = true;
  float mDecelerationRate = 0.135f;

  Vector2 mVelocity;
  bool mDragging = false;
  Vector2 mPointerStartLocalCursor;
  Vector2 mContentStartPosition;
  Bounds2 mViewBounds;
  Bounds2 mContentBounds;
  Vector2 mPrevPosition;
  Bounds2 mPrevViewBounds;
  Bounds2 mPrevContentBounds;
  bool mHasPrevData = false;
};

}  // namespace engine
