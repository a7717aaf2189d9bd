/*
 * Registers the particle renderer's enabled flag and sorting settings as named properties of the
 * component.
 */
#include "engine/world/particle_system_renderer.h"

#include "engine/core/component_registry.h"

namespace engine {

// The class declares none of these accessors itself; they are inherited, and each property's value
// type is spelled out.
HOST_REGISTER_COMPONENT(ParticleSystemRenderer, "ParticleSystemRenderer",
                        .Property<bool>("enabled", &ParticleSystemRenderer::enabled,
                                        &ParticleSystemRenderer::set_enabled)
                            .Property<std::string>("sortingLayerName", &ParticleSystemRenderer::sortingLayerName,
                                                   &ParticleSystemRenderer::set_sortingLayerName)
                            .Property<int>("sortingOrder", &ParticleSystemRenderer::sortingOrder,
                                           &ParticleSystemRenderer::set_sortingOrder));

}  // namespace engine
