// Convenience base of mesh effects: marks the graphic on its object dirty when the effect is
// enabled or disabled, so the mesh is rebuilt with or without it. Effects that change a
// setting call graphic()->SetVerticesDirty() themselves.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/mesh_modifier.h"

namespace engine {

class Graphic;

class BaseMeshEffect : public Behaviour, public IMeshModifier {
 public:
  const char* TypeName() const override { return "BaseMeshEffect"; }
  Graphic* graphic() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
