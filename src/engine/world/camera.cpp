/*
 * Turns screen pixels into world positions and back for an orthographic view, and finds the camera
 * that counts as the main one. A screen point is first normalised to -1..1 on both axes, then
 * scaled by the half extents of the view and turned by the transform's rotation; the way back
 * undoes these steps in reverse order. The screen size is read from the engine on each call, so
 * nothing here has to be refreshed after a resize.
 */
#include "engine/world/camera.h"

#include <cmath>
#include <numbers>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"

namespace engine {

namespace {
Vector2 Rotate(Vector2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Camera* Camera::main() {
  Engine* eng = Engine::TryGet();
  if (!eng) return nullptr;
  for (SceneObject* o : eng->FindAllWithTag(kMainCameraTag))
    for (Camera* cam : o->GetComponents<Camera>())
      if (cam->IsActiveAndEnabled()) return cam;
  return nullptr;
}

int Camera::pixelWidth() const {
  Engine* eng = Engine::TryGet();
  int w = eng ? eng->app().screen.width : 0;
  // Keeps the result at 1 or more, because aspect() and the screen conversions divide by it.
  return w > 0 ? w : 1;
}

int Camera::pixelHeight() const {
  Engine* eng = Engine::TryGet();
  int h = eng ? eng->app().screen.height : 0;
  return h > 0 ? h : 1;
}

Vector2 Camera::ScreenToViewOffset(Vector2 screen) const {
  float halfHeight = mOrthographicSize;
  float halfWidth = mOrthographicSize * aspect();
  // On a screen 800 pixels wide, x = 600 gives u = 600 / 800 * 2 - 1 = 0.5, halfway from the
  // centre to the right edge.
  float u = screen.x / static_cast<float>(pixelWidth()) * 2 - 1;
  float v = screen.y / static_cast<float>(pixelHeight()) * 2 - 1;
  return Rotate({u * halfWidth, v * halfHeight}, transform()->rotation());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector3 eye = transform()->position();
  Vector2 offset = ScreenToViewOffset(screen.xy());
  return {eye.x + offset.x, eye.y + offset.y, eye.z + screen.z};
}

Vector3 Camera::ScreenPointToPlane(Vector2 screen, float planeZ) const {
  Vector3 p = ScreenToWorldPoint({screen.x, screen.y, 0});
  return {p.x, p.y, planeZ};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 eye = transform()->position();
  // The opposite rotation brings the offset back into the camera's own axes, where the half
  // extents apply.
  Vector2 offset = Rotate({world.x - eye.x, world.y - eye.y}, -transform()->rotation());
  float halfHeight = mOrthographicSize;
  float halfWidth = mOrthographicSize * aspect();
  // A view without width puts every point at the horizontal centre instead of dividing by zero.
  float u = halfWidth != 0 ? offset.x / halfWidth : 0;
  float v = halfHeight != 0 ? offset.y / halfHeight : 0;
  return {(u + 1) * 0.5f * static_cast<float>(pixelWidth()), (v + 1) * 0.5f * static_cast<float>(pixelHeight()),
          world.z - eye.z};
}

Bounds Camera::viewBounds() const {
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // All four corners are needed: under a rotated camera the view is a tilted rectangle, and the
  // box enclosing it is larger than the view.
  Vector3 corners[4] = {ScreenToWorldPoint({0, 0, 0}), ScreenToWorldPoint({w, 0, 0}), ScreenToWorldPoint({w, h, 0}),
                        ScreenToWorldPoint({0, h, 0})};
  return Bounds::Enclosing(corners, 4);
}

HOST_REGISTER_COMPONENT(Camera, "Camera",
                        .Property("orthographicSize", &Camera::orthographicSize, &Camera::set_orthographicSize)
                            .Property("depth", &Camera::depth, &Camera::set_depth)
                            .Property("nearClipPlane", &Camera::nearClipPlane, &Camera::set_nearClipPlane)
                            .Property("farClipPlane", &Camera::farClipPlane, &Camera::set_farClipPlane)
                            .Property("backgroundColor", &Camera::backgroundColor, &Camera::set_backgroundColor));

}  // namespace engine
