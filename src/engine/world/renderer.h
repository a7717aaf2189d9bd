// Base of everything drawn in the world: an enabled flag, a sorting layer and an order
// within it, and world-space bounds. Nothing is drawn on this machine; the values are
// kept for the code that orders and queries renderers.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/world/bounds.h"

namespace engine {

class Renderer : public Component {
 public:
  const char* TypeName() const override { return "Renderer"; }

  bool enabled() const { return mEnabled; }
  void set_enabled(bool enabled) { mEnabled = enabled; }
  bool IsActiveAndEnabled() const override { return mEnabled && Component::IsActiveAndEnabled(); }

  std::string sortingLayerName() const;
  // Unknown names add a layer (see SortingLayer).
  void set_sortingLayerName(std::string name);
  int sortingLayerID() const { return mSortingLayerId; }
  // An id that names no layer falls back to "Default".
  void set_sortingLayerID(int id);
  int sortingOrder() const { return mSortingOrder; }
  void set_sortingOrder(int order) { mSortingOrder = order; }

  // The drawn area in world space; an empty box at the object's position by default.
  virtual Bounds bounds() const;

 protected:
  Renderer() = default;

 private:
  bool mEnabled = true;
  int mSortingLayerId = 0;
  int mSortingOrder = 0;
};

}  // namespace engine
