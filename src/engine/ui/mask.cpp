/*
 * Registers the Mask component and exposes its showMaskGraphic flag as a property.
 */
#include "engine/ui/mask.h"

#include "engine/core/component_registry.h"

namespace engine {

HOST_REGISTER_COMPONENT(Mask, "Mask", .Property("showMaskGraphic", &Mask::showMaskGraphic, &Mask::set_showMaskGraphic));

}  // namespace engine
