/*
 * Defers commits with two flags, one for started and one for pending.
 */
#include "ui/ui_base_behaviour.h"

#include "engine/core/component_registry.h"

HOST_REGISTER_COMPONENT(host::UIBaseBehaviour, "UIBaseBehaviour", );

namespace host {

void UIBaseBehaviour::Start() {
  mIsStart = true;
  OnValidate();
}

void UIBaseBehaviour::Invalidate() {
  mInvalidate = true;
  if (mIsStart) OnValidate();
}

void UIBaseBehaviour::OnValidate() {
  if (!mInvalidate) return;
  // Cleared before the commit, so data set from inside CommitData is committed too, not lost.
  mInvalidate = false;
  CommitData();
}

void UIBaseBehaviour::set_Data(LuaValue data) {
  mData = std::move(data);
  Invalidate();
}

}  // namespace host
