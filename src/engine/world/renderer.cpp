/*
 * Stores the sorting layer as an id and translates names through SortingLayer, whose table is
 * shared by all renderers.
 */
#include "engine/world/renderer.h"

#include "engine/core/transform.h"
#include "engine/world/sorting_layer.h"

namespace engine {

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(mSortingLayerId); }

void Renderer::set_sortingLayerName(std::string name) { mSortingLayerId = SortingLayer::IdOf(name); }

void Renderer::set_sortingLayerID(int id) {
  // With three layers in the table, id 2 is kept while 3 or -1 becomes 0.
  mSortingLayerId = SortingLayer::GetLayerValueFromID(id) < 0 ? SortingLayer::kDefaultId : id;
}

Bounds Renderer::bounds() const {
  Transform* t = transform();
  return Bounds(t ? t->position() : Vector3::zero(), Vector3::zero());
}

}  // namespace engine
