/*
 * Turns property changes on a graphic into a mesh. Setters store the new value, mark the graphic
 * dirty and queue it with the UI system; Rebuild then fills the stream through OnPopulateMesh and
 * passes it to the mesh modifiers on the same object. Derived graphics override OnPopulateMesh and
 * reuse AddQuad and ToColor32.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/mesh_modifier.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Graphic::set_color(Color color) {
  if (mColor == color) return;
  mColor = color;
  SetVerticesDirty();
}

void Graphic::set_material(Material* material) {
  if (mMaterial.Get() == material) return;
  mMaterial = Ref<Material>(material);
  SetMaterialDirty();
}

UiRect* Graphic::rectTransform() const { return sceneObject() ? sceneObject()->rect() : nullptr; }

Canvas* Graphic::canvas() const {
  for (Transform* t = transform(); t; t = t->parent())
    for (Canvas* c : t->sceneObject()->GetComponents<Canvas>())
      if (c->enabled()) return c;
  return nullptr;
}

void Graphic::SetVerticesDirty() {
  mDirty = true;
  // Without a scene object nothing is queued, but the flag stays set, and OnEnable queues the
  // graphic later.
  if (sceneObject()) UiSystem::Get().QueueRebuild(this);
}

void Graphic::Rebuild() {
  mMesh.clear();
  OnPopulateMesh(mMesh);
  // Effects may add or remove components; walk a snapshot.
  std::vector<Ref<Component>> effects;
  for (const auto& c : sceneObject()->components())
    if (dynamic_cast<IMeshModifier*>(c.get())) effects.emplace_back(c.get());
  for (auto& ref : effects) {
    Component* c = ref.Get();
    // An earlier modifier in this walk may have removed this one, so it is checked again just
    // before it runs.
    if (!c || c->IsDestroyRequested()) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->IsActiveAndEnabled()) continue;
    auto* modifier = dynamic_cast<IMeshModifier*>(c);
    Engine::Guard(c, "ModifyMesh", [&] { modifier->ModifyMesh(mMesh); });
  }
  mDirty = false;
  ++mRebuildCount;
}

void Graphic::OnEnable() { SetAllDirty(); }

void Graphic::OnPopulateMesh(std::vector<UIVertex>& stream) {
  if (UiRect* r = rectTransform()) AddQuad(stream, r->rect(), ToColor32(mColor));
}

void Graphic::AddQuad(std::vector<UIVertex>& stream, Rect rect, Color32 color, Rect uv) {
  const UIVertex corners[4] = {
      {{rect.xMin(), rect.yMax(), 0}, color, {uv.xMin(), uv.yMax()}},
      {{rect.xMax(), rect.yMax(), 0}, color, {uv.xMax(), uv.yMax()}},
      {{rect.xMax(), rect.yMin(), 0}, color, {uv.xMax(), uv.yMin()}},
      {{rect.xMin(), rect.yMin(), 0}, color, {uv.xMin(), uv.yMin()}},
  };
  // Two triangles share the diagonal from upper left to lower right, so corners 0 and 2 are
  // written twice.
  for (int i : {0, 1, 2, 2, 3, 0}) stream.push_back(corners[i]);
}

Color32 Graphic::ToColor32(Color c) {
  // Clamping first keeps the result within a byte: 0.5 becomes 127.5 and rounds to 128, while 1.7
  // gives 255.
  auto channel = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace engine
