// The rectangle of a UI object: anchors in the parent's rectangle, a pivot, an anchored
// position and a size delta. The rectangle and the local position follow from them and
// from the parent's rectangle each time they are read, so nothing goes stale.
#pragma once

#include "engine/core/transform.h"

namespace engine {

class UiRect final : public Transform {
 public:
  UiRect() : Transform(true) {}
  const char* TypeName() const override { return "UiRect"; }

  Vector2 anchorMin() const { return mAnchorMin; }
  Vector2 anchorMax() const { return mAnchorMax; }
  Vector2 pivot() const { return mPivot; }
  Vector2 anchoredPosition() const { return mAnchoredPosition; }
  Vector2 sizeDelta() const { return mSizeDelta; }
  void set_anchorMin(Vector2 v) { mAnchorMin = v; }
  void set_anchorMax(Vector2 v) { mAnchorMax = v; }
  void set_pivot(Vector2 v) { mPivot = v; }
  void set_anchoredPosition(Vector2 v) { mAnchoredPosition = v; }
  void set_sizeDelta(Vector2 v) { mSizeDelta = v; }

  // Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void set_offsetMin(Vector2 v);
  void set_offsetMax(Vector2 v);

  // The rectangle in local space, relative to the pivot (x, y are the lower-left corner).
  Rect rect() const;
  // Sets the size along one axis (0 = horizontal, 1 = vertical) keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  Vector3 localPosition() const override;
  void set_localPosition(Vector3 p) override;

  // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vector3 out[4]) const;

 private:
  // The parent's rectangle, or an empty one at the origin for a root rectangle.
  Rect ParentRect() const;
  Vector2 mAnchorMin{0.5f, 0.5f};
  Vector2 mAnchorMax{0.5f, 0.5f};
  Vector2 mPivot{0.5f, 0.5f};
  Vector2 mAnchoredPosition;
  Vector2 mSizeDelta{100, 100};
};

}  // namespace engine
