// Undoes the UI's screen scaling on an object: on its first frame its local scale becomes
// `scale` divided by the layer manager's screen scale, so it shows at native pixel size.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace host {

class UINativeAdjustor final : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UINativeAdjustor"; }

  float scale = 1.0f;

  // The editor's reset: the same with the local scale of the object tagged "UIRoot".
  void Reset();

 protected:
  void Start() override;

 private:
  // scale / s on every axis; nothing when s has a zero axis.
  void Apply(engine::Vector3 s);
};

}  // namespace host
