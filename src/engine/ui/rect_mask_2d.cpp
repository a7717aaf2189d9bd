/*
 * Registers RectMask2D as a component with an empty property list.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/core/component_registry.h"

namespace engine {

HOST_REGISTER_COMPONENT(RectMask2D, "RectMask2D", );

}  // namespace engine
