/*
 * Gives each object the next number from a shared counter and an anchor; destruction empties the
 * anchor before releasing the object's share, so surviving handles read null.
 */
#include "engine/core/object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> gNextInstanceId{1};
}

void detail::FreeAnchor(Anchor* anchor) { delete anchor; }

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : mInstanceId(gNextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      mName(std::move(name)),
      mAnchor(new detail::Anchor{this}) {}

Object::~Object() {
  mAnchor->target = nullptr;
  detail::Release(mAnchor);
}

}  // namespace engine
