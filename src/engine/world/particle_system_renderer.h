// The renderer of a particle system: where its particles sort among other renderers.
#pragma once

#include "engine/world/renderer.h"

namespace engine {

class ParticleSystemRenderer : public Renderer {
 public:
  const char* TypeName() const override { return "ParticleSystemRenderer"; }
};

}  // namespace engine
