// Finds the graphics of its canvas under a screen point: enabled graphics marked as raycast
// targets whose rectangle holds the point, inside every Mask and RectMask2D above them and
// under no canvas group that lets hits through. Graphics of nested canvases belong to the
// raycaster of that canvas (a nested canvas without one takes no hits).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/raycast_result.h"

namespace engine {

class Canvas;
class Graphic;
class PointerEventData;

class GraphicRaycaster : public Behaviour {
 public:
  const char* TypeName() const override { return "GraphicRaycaster"; }

  Canvas* canvas() const;
  // Null for overlay canvases.
  Component* eventCamera() const;
  // Appends this canvas's hits at the record's position (unordered).
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  // True when the graphic takes a hit at the screen point (rectangle, masks, groups).
  static bool HitTest(const Graphic& graphic, Vector2 screen, const Component* camera);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
