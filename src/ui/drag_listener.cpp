/*
 * Forwards the drag and drop events of an object to script functions. Begin, end and drop share
 * Notify, while OnDrag first converts the pointer to a local position and passes that as well.
 * Events without a handler are ignored, and OnDestroy releases the handles.
 */
#include "ui/drag_listener.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform_utility.h"
#include "ui/component_get.h"

HOST_REGISTER_COMPONENT(host::DragListener, "DragListener",
                        .Field("parent", &host::DragListener::parent).Field("pos", &host::DragListener::pos));

namespace host {

DragListener* DragListener::Get(engine::SceneObject* go) { return GetOrAddComponent<DragListener>(go); }
DragListener* DragListener::Get(engine::Component* target) { return GetOrAddComponent<DragListener>(target); }

namespace {
void Notify(const luab::LuaFunction& handle, engine::SceneObject* go, engine::PointerEventData& eventData) {
  if (!handle) return;
  // The call runs on a copy, so the handle in use survives a script that replaces the member or
  // destroys the listener.
  luab::LuaFunction fn = handle;
  fn.Call(go, &eventData);
}
}  // namespace

void DragListener::OnBeginDrag(engine::PointerEventData& eventData) { Notify(onBeginDrag, sceneObject(), eventData); }
void DragListener::OnEndDrag(engine::PointerEventData& eventData) { Notify(onEndDrag, sceneObject(), eventData); }
void DragListener::OnDrop(engine::PointerEventData& eventData) { Notify(onDrop, sceneObject(), eventData); }

void DragListener::OnDrag(engine::PointerEventData& eventData) {
  // Without a handler nothing is converted either, so pos stays as it was.
  if (!onDrag) return;
  // Looked up only while unset, so a rectangle assigned beforehand is kept, and so is the first
  // one found if the object later changes parent.
  if (!parent) {
    engine::Transform* up = transform()->parent();
    parent = engine::Ref<engine::UiRect>(up ? up->AsRect() : nullptr);
  }
  engine::Vector2 local;
  if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent.Get(), eventData.position,
                                                                       eventData.enterEventCamera(), local))
    pos = local;
  luab::LuaFunction fn = onDrag;
  // Copied along with the handle, so the call does not depend on this listener's members.
  engine::Vector2 at = pos;
  fn.Call(sceneObject(), &eventData, at);
}

void DragListener::OnDestroy() {
  onBeginDrag.Dispose();
  onDrag.Dispose();
  onEndDrag.Dispose();
  onDrop.Dispose();
}

}  // namespace host
