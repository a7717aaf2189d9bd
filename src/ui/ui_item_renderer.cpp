#include "ui/ui_item_renderer.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"

HOST_REGISTER_COMPONENT(host::UIItemRenderer, "UIItemRenderer", );

namespace host {

// Calls work on copies of the handles: a script may replace them, or destroy the row,
// while they run.
void UIItemRenderer::Start() {
  engine::Ref<UIItemRenderer> self(this);
  UIBaseBehaviour::Start();
  if (!self || !onStart) return;
  luab::LuaFunction fn = onStart;
  fn.Call(sceneObject());
}

void UIItemRenderer::CommitData() {
  if (!onCommit) return;
  luab::LuaFunction fn = onCommit;
  LuaValue d = mData;
  fn.Call(sceneObject(), d);
}

void UIItemRenderer::OnDestroy() {
  if (!onDestroy) return;
  luab::LuaFunction fn = onDestroy;
  fn.Call(sceneObject());
}

}  // namespace host
