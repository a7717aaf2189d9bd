// An orthographic camera looking along +z. orthographicSize is half the view height in
// world units; the width follows from the screen's aspect. Screen points are in pixels
// with (0, 0) at the lower-left corner of the screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/world/bounds.h"

namespace engine {

class Camera : public Behaviour {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  const char* TypeName() const override { return "Camera"; }

  // The first enabled camera on an active object tagged "MainCamera"; null when none.
  static Camera* main();

  float orthographicSize() const { return mOrthographicSize; }
  void set_orthographicSize(float size) { mOrthographicSize = size; }
  float depth() const { return mDepth; }
  void set_depth(float depth) { mDepth = depth; }
  float nearClipPlane() const { return mNearClipPlane; }
  void set_nearClipPlane(float d) { mNearClipPlane = d; }
  float farClipPlane() const { return mFarClipPlane; }
  void set_farClipPlane(float d) { mFarClipPlane = d; }
  Color backgroundColor() const { return mBackgroundColor; }
  void set_backgroundColor(Color c) { mBackgroundColor = c; }

  // The engine's screen in pixels; a screen without area reads as 1 x 1.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

  // A screen point (x, y in pixels, z the distance in front of the camera) to the world.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // A world point to the screen (z: its distance in front of the camera).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // Where the ray through a screen point meets the plane z = planeZ. With an orthographic
  // camera looking along +z every ray meets every such plane, so this always succeeds.
  Vector3 ScreenPointToPlane(Vector2 screen, float planeZ = 0) const;
  // The world-space area the camera sees, as a box on the camera's plane (z extent 0).
  Bounds viewBounds() const;

 private:
  // Offset of a screen point from the camera centre, in world units.
  Vector2 ScreenToViewOffset(Vector2 screen) const;
  float mOrthographicSize = 5;
  float mDepth = -1;
  float mNearClipPlane = 0.3f;
  float mFarClipPlane = 1000;
  Color mBackgroundColor{0.19f, 0.3f, 0.47f, 0};
};

}  // namespace engine
