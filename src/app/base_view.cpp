/*
 * Delays a view's commit until Start has run. SetData and Invalidate mark the view dirty; before
 * Start the mark just waits, afterwards OnValidate commits at once.
 */
#include "app/base_view.h"

namespace host {

namespace {

template <class Match>
engine::Component* FindOnChild(const engine::Transform* root, std::string_view subnode, Match match) {
  engine::Transform* child = root->Find(subnode);
  if (!child) return nullptr;
  // Components already marked for destruction are passed over; the first match wins.
  for (const auto& c : child->sceneObject()->components())
    if (!c->IsDestroyRequested() && match(*c)) return c.get();
  return nullptr;
}

}  // namespace

engine::Component* BaseView::FindChild(std::string_view subnode, std::string_view typeName) const {
  return FindOnChild(transform(), subnode, [&](const engine::Component& c) { return typeName == c.TypeName(); });
}

engine::Component* BaseView::FindChild(std::string_view subnode, const std::type_info& type) const {
  return FindOnChild(transform(), subnode, [&](const engine::Component& c) { return typeid(c) == type; });
}

void BaseView::Start() {
  mIsStart = true;
  OnValidate();
}

void BaseView::SetData(std::any data) {
  mData = std::move(data);
  Invalidate();
}

void BaseView::Invalidate() {
  mInvalidate = true;
  if (mIsStart) OnValidate();
}

void BaseView::OnValidate() {
  if (!mInvalidate) return;
  // The mark is cleared only after the commit, so CommitData must not call Invalidate or SetData:
  // that would enter OnValidate again without end.
  CommitData();
  mInvalidate = false;
}

}  // namespace host
