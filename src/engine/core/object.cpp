#include "engine/core/object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> gNextInstanceId{1};
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : mInstanceId(gNextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      mName(std::move(name)),
      mAnchor(std::make_shared<detail::Anchor>()) {
  mAnchor->target = this;
}

Object::~Object() { mAnchor->target = nullptr; }

}  // namespace engine
