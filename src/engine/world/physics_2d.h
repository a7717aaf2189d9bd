// 2D trigger detection and point queries over the enabled colliders.
//
// Once a frame (FrameStage::Triggers, after late update) the overlapping pairs are found
// with a sweep over the colliders' boxes sorted by x, then an exact shape test. A pair
// counts when its colliders are on two different objects and at least one is a trigger.
// A pair that begins is reported with OnTriggerEnter2D, one that ends with
// OnTriggerExit2D, to the ITriggerHandler2D components of both objects; a pair that goes
// on is not reported again. A pair also ends at once when one of its colliders is
// disabled or its object deactivated, and in the next detection when one is marked for
// destruction; the side going away is not told, the other side is. Objects that are
// inactive or marked for destruction hear nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  // The first enabled collider (in order of enabling) holding the point; null when none.
  static Collider2D* OverlapPoint(Vector2 point);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point);

  // Pairs found by the last detection that are still current.
  static size_t triggerPairCount();
  // True while a and b form a pair whose enter has been reported and whose exit has not.
  static bool IsTouching(const Collider2D* a, const Collider2D* b);

  // Finds the pairs now and reports the ones that began or ended.
  static void UpdateTriggers();

 private:
  friend class Collider2D;
  static void Register(Collider2D* collider);
  static void Unregister(Collider2D* collider);
};

}  // namespace engine
