// Sets the drawing order of an object on every enabling and on its first frame: a UI object
// gets a canvas of its own that overrides sorting with `order` (and a graphic raycaster so
// it still takes pointer input); otherwise the renderers of the object and its active
// children take `order`.
#pragma once

#include "engine/core/component.h"

namespace host {

class UIDepth final : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIDepth"; }

  int order = 2;
  bool isUI = true;

 protected:
  void OnEnable() override { Apply(); }
  void Start() override { Apply(); }

 private:
  void Apply();
};

}  // namespace host
