/*
 * Derives a UI object's rectangle and local position from its anchors, pivot, anchored position
 * and size delta, measured against the parent's rectangle. ParentRect asks the parent's rect(),
 * which asks its own parent in turn, so a read climbs until it meets a root or a plain Transform.
 * The setters work backwards, storing only the anchored position and size delta that give the
 * requested result under the current anchors.
 */
#include "engine/core/ui_rect.h"

namespace engine {

Rect UiRect::ParentRect() const {
  if (Transform* p = parent())
    if (UiRect* pr = p->AsRect()) return pr->rect();
  return Rect();
}

Rect UiRect::rect() const {
  Rect pr = ParentRect();
  // The anchors take a share of the parent's size and the size delta is added to it: parent width
  // 800 with anchors 0 to 1 and delta -20 gives 780. With pivot 0.5 the rectangle then starts at x
  // = -390.
  float w = pr.width * (mAnchorMax.x - mAnchorMin.x) + mSizeDelta.x;
  float h = pr.height * (mAnchorMax.y - mAnchorMin.y) + mSizeDelta.y;
  return Rect(-mPivot.x * w, -mPivot.y * h, w, h);
}

Vector3 UiRect::localPosition() const {
  Rect pr = ParentRect();
  float ax = pr.x + pr.width * Lerp(mAnchorMin.x, mAnchorMax.x, mPivot.x);
  float ay = pr.y + pr.height * Lerp(mAnchorMin.y, mAnchorMax.y, mPivot.y);
  return {ax + mAnchoredPosition.x, ay + mAnchoredPosition.y, Transform::localPosition().z};
}

void UiRect::set_localPosition(Vector3 p) {
  Rect pr = ParentRect();
  float ax = pr.x + pr.width * Lerp(mAnchorMin.x, mAnchorMax.x, mPivot.x);
  float ay = pr.y + pr.height * Lerp(mAnchorMin.y, mAnchorMax.y, mPivot.y);
  // Subtracting the anchor point makes this the inverse of localPosition(). Only z is kept in the
  // base class, since x and y come from the anchors.
  mAnchoredPosition = {p.x - ax, p.y - ay};
  Transform::set_localPosition({0, 0, p.z});
}

Vector2 UiRect::offsetMin() const { return mAnchoredPosition - Vector2(mSizeDelta.x * mPivot.x, mSizeDelta.y * mPivot.y); }

Vector2 UiRect::offsetMax() const {
  return mAnchoredPosition + Vector2(mSizeDelta.x * (1 - mPivot.x), mSizeDelta.y * (1 - mPivot.y));
}

void UiRect::set_offsetMin(Vector2 v) {
  // The opposite corner is read first because both fields it depends on are about to be
  // overwritten. With pivot 0.5, size 100 and position 0, moving the minimum from -50 to -30 gives
  // size 80 and position 10, so the maximum stays at 50.
  Vector2 max = offsetMax();
  mSizeDelta = max - v;
  mAnchoredPosition = v + Vector2(mSizeDelta.x * mPivot.x, mSizeDelta.y * mPivot.y);
}

void UiRect::set_offsetMax(Vector2 v) {
  Vector2 min = offsetMin();
  mSizeDelta = v - min;
  mAnchoredPosition = min + Vector2(mSizeDelta.x * mPivot.x, mSizeDelta.y * mPivot.y);
}

void UiRect::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect pr = ParentRect();
  // The anchored position is untouched, so the rectangle grows or shrinks around its pivot. An
  // axis other than 0 counts as vertical.
  if (axis == 0)
    mSizeDelta.x = size - pr.width * (mAnchorMax.x - mAnchorMin.x);
  else
    mSizeDelta.y = size - pr.height * (mAnchorMax.y - mAnchorMin.y);
}

void UiRect::GetWorldCorners(Vector3 out[4]) const {
  Rect r = rect();
  out[0] = TransformPoint({r.xMin(), r.yMin(), 0});
  out[1] = TransformPoint({r.xMin(), r.yMax(), 0});
  out[2] = TransformPoint({r.xMax(), r.yMax(), 0});
  out[3] = TransformPoint({r.xMax(), r.yMin(), 0});
}

}  // namespace engine
