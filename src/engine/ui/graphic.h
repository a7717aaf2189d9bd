// Base of everything a canvas draws: a colour, a material, a hit-test flag and a mesh.
// Changes mark the graphic dirty; dirty graphics rebuild their mesh in the frame's UI
// stage: the graphic fills a triangle stream, then the mesh effects on its object
// (IMeshModifier, in component order, enabled ones only) edit it.
#pragma once

#include <vector>

#include "engine/assets/material.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_vertex.h"

namespace engine {

class Canvas;
class UiRect;

class Graphic : public Behaviour {
 public:
  const char* TypeName() const override { return "Graphic"; }

  Color color() const { return mColor; }
  void set_color(Color color);
  bool raycastTarget() const { return mRaycastTarget; }
  void set_raycastTarget(bool on) { mRaycastTarget = on; }
  // Null when the default material is used.
  Material* material() const { return mMaterial.Get(); }
  void set_material(Material* material);
  Ref<Material> materialRef() const { return mMaterial; }
  void set_materialRef(Ref<Material> material) { set_material(material.Get()); }

  UiRect* rectTransform() const;
  // The nearest enabled canvas at or above this object.
  Canvas* canvas() const;

  bool dirty() const { return mDirty; }
  void SetVerticesDirty();
  void SetMaterialDirty() { SetVerticesDirty(); }
  void SetAllDirty() { SetVerticesDirty(); }
  // Builds the mesh now and clears the dirty mark.
  void Rebuild();
  // The last built triangle stream, six vertices per quad.
  const std::vector<UIVertex>& mesh() const { return mMesh; }
  int rebuildCount() const { return mRebuildCount; }

  // Sizes the rectangle to the content's own size; nothing in the base.
  virtual void SetNativeSize() {}

 protected:
  Graphic() = default;
  void OnEnable() override;
  // Fills the stream; the base draws the rectangle as one quad in the graphic's colour.
  virtual void OnPopulateMesh(std::vector<UIVertex>& stream);
  // Appends a quad: corners upper left, upper right, lower right, lower left.
  static void AddQuad(std::vector<UIVertex>& stream, Rect rect, Color32 color, Rect uv = Rect(0, 0, 1, 1));
  static Color32 ToColor32(Color c);

 private:
  Color mColor = Color::white();
  bool mRaycastTarget = true;
  Ref<Material> mMaterial;
  bool mDirty = false;
  bool mQueued = false;
  int mRebuildCount = 0;
  std::vector<UIVertex> mMesh;
  friend class UiSystem;
};

}  // namespace engine
