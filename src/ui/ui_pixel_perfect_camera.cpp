/*
 * Computes an orthographic size from the screen height once, in Start, then logs it and sets it on
 * the main camera; later changes of the screen or the fields are not followed.
 */
#include "ui/ui_pixel_perfect_camera.h"

#include <charconv>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/world/camera.h"

namespace host {

HOST_REGISTER_COMPONENT(UIPixelPerfectCamera, "UIPixelPerfectCamera",
                        .Field("ppuScale", &UIPixelPerfectCamera::ppuScale)
                            .Field("pixelsPerUnit", &UIPixelPerfectCamera::pixelsPerUnit));

void UIPixelPerfectCamera::Start() {
  const float height = static_cast<float>(engine::Engine::Get().app().screen.height);
  // Half the screen height in art units: 1280 pixels at 32 per unit give 20, and a ppuScale of 2
  // then makes the size 10.
  const float unitSize = 1.0f / ((2.0f / height) * static_cast<float>(pixelsPerUnit));
  const double size = static_cast<double>(unitSize) / static_cast<double>(ppuScale);
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, size);
  // If the conversion to text fails, the prefix is logged alone.
  engine::Log::Info("######:" + std::string(text, ec == std::errc() ? end : text));
  if (engine::Camera* camera = engine::Camera::main()) camera->set_orthographicSize(static_cast<float>(size));
}

}  // namespace host
