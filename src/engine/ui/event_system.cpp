/*
 * Runs one pointer record through a frame of raycasting, press, release, hover and drag, in that
 * order. Process fills the record, finds the top-most hit and hands both to the steps, which leave
 * their state in the record for later frames: the pressed object, the drag target and the hovered
 * chain. Selection is kept apart from the record, and a press clears it when it lands elsewhere.
 * Handlers may destroy objects at every step, so targets are held as references and asked again
 * after events are sent.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <map>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/ui_system.h"

namespace engine {

HOST_REGISTER_COMPONENT(EventSystem, "EventSystem",
                        .Property("pixelDragThreshold", &EventSystem::pixelDragThreshold,
                                  &EventSystem::set_pixelDragThreshold));

namespace {

// Position in draw order: the root's place among the roots, then sibling indices down.
std::vector<int> HierarchyPath(const SceneObject* o, const std::map<const SceneObject*, int>& rootIndex) {
  // Collected from the object up to its root, then reversed so that comparison starts at the root:
  // the second child of the first child of the third root gives {2, 0, 1}.
  std::vector<int> path;
  const Transform* t = o->transform();
  while (t->parent()) {
    path.push_back(t->GetSiblingIndex());
    t = t->parent();
  }
  auto it = rootIndex.find(t->sceneObject());
  path.push_back(it == rootIndex.end() ? 0 : it->second);
  std::reverse(path.begin(), path.end());
  return path;
}

SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
  // Null, for a missing object or separate trees, makes the caller walk its chains all the way to
  // the root.
  if (!a || !b) return nullptr;
  for (Transform* t = a->transform(); t; t = t->parent())
    if (b->transform()->IsChildOf(t)) return t->sceneObject();
  return nullptr;
}

}  // namespace

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
  UiSystem* ui = UiSystem::TryGet();
  return ui ? ui->currentEventSystem() : nullptr;
}

void EventSystem::OnEnable() { UiSystem::Get().RegisterEventSystem(this); }

void EventSystem::OnDisable() {
  if (UiSystem* ui = UiSystem::TryGet()) ui->UnregisterEventSystem(this);
  // Leave no handler waiting for a release that will not come.
  if (PointerEventData* p = mPointer.get()) {
    // End drag goes out before the reset, while the record still holds the drag target.
    if (p->pointerDrag && p->dragging) ExecuteEvents::Execute(p->pointerDrag.Get(), *p, ExecuteEvents::endDragHandler);
    p->pointerDrag.Reset();
    p->dragging = false;
    p->set_pointerPress(nullptr);
    p->eligibleForClick = false;
    HandlePointerExitAndEnter(*p, nullptr);
  }
}

void EventSystem::SetSelectedGameObject(SceneObject* selected, BaseEventData* eventData) {
  // A select or deselect handler that tries to change the selection ends up here, and its request
  // is dropped. The flag is sure to be cleared again, because Execute logs a handler's exception
  // instead of passing it on.
  if (mSelecting) {
    Log::Error("Attempting to select " + (selected ? selected->name() : std::string("nothing")) +
               " while already selecting an object.");
    return;
  }
  // Selecting the same object again, or nothing when nothing is selected, sends no events.
  if (selected == mSelected.Get()) return;
  mSelecting = true;
  if (!mBaseEvent) mBaseEvent = std::make_unique<BaseEventData>(this);
  BaseEventData& data = eventData ? *eventData : *mBaseEvent;
  SceneObject* old = mSelected.Get();
  // Deselect handlers still see the old object as the selection; select handlers already see the
  // new one.
  if (old) ExecuteEvents::Execute(old, data, ExecuteEvents::deselectHandler);
  mSelected = Ref<SceneObject>(selected);
  if (selected) ExecuteEvents::Execute(selected, data, ExecuteEvents::selectHandler);
  mSelecting = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results.clear();
  UiSystem* ui = UiSystem::TryGet();
  if (!ui) return;
  for (GraphicRaycaster* r : ui->raycasters())
    if (r->IsActiveAndEnabled()) r->Raycast(eventData, results);
  if (results.empty()) return;
  std::map<const SceneObject*, int> rootIndex;
  auto roots = Engine::Get().RootObjects();
  for (size_t i = 0; i < roots.size(); ++i) rootIndex[roots[i]] = static_cast<int>(i);
  struct Keyed {
    RaycastResult result;
    std::vector<int> path;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(results.size());
  for (auto& r : results) keyed.push_back({r, HierarchyPath(r.gameObject.Get(), rootIndex)});
  // Paths compare element by element, larger first: {0, 2} comes before {0, 1}, and a child {0, 1,
  // 0} before its parent {0, 1}. Equal keys keep the order in which the raycasters added them.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.result.overlay != b.result.overlay) return a.result.overlay;
    if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
    return b.path < a.path;
  });
  for (size_t i = 0; i < keyed.size(); ++i) {
    results[i] = keyed[i].result;
    results[i].index = static_cast<int>(i);
  }
}

bool EventSystem::IsPointerOverUI() const { return mPointer && mPointer->pointerCurrentRaycast.gameObject; }

RaycastResult EventSystem::FirstHit(PointerEventData& p) {
  std::vector<RaycastResult> hits;
  RaycastAll(p, hits);
  p.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();
  return p.pointerCurrentRaycast;
}

void EventSystem::Process() {
  if (!mPointer) mPointer = std::make_unique<PointerEventData>(this);
  PointerEventData& p = *mPointer;
  const Input& input = Engine::Get().input();
  const Vector2 position = input.mousePosition();
  // The first frame has no earlier position, so its delta is zero rather than a jump from the
  // origin.
  p.delta = mHasLastPosition ? position - mLastPosition : Vector2::zero();
  p.position = position;
  p.button = InputButton::Left;
  p.Reset();
  mLastPosition = position;
  mHasLastPosition = true;

  SceneObject* over = FirstHit(p).gameObject.Get();
  Ref<SceneObject> overRef(over);
  // Press runs before release, so a button that goes down and up within one frame can still click.
  if (input.GetMouseButtonDown(0)) ProcessPress(p, overRef.Get());
  if (input.GetMouseButtonUp(0)) ProcessRelease(p, overRef.Get());
  ProcessMove(p, overRef.Get());
  ProcessDrag(p);
}

void EventSystem::ProcessPress(PointerEventData& p, SceneObject* over) {
  p.eligibleForClick = true;
  p.delta = Vector2::zero();
  p.dragging = false;
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;

  DeselectIfSelectionChanged(over, p);
  Ref<SceneObject> overRef(over);
  SceneObject* pressed = ExecuteEvents::ExecuteHierarchy(overRef.Get(), p, ExecuteEvents::pointerDownHandler);
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(overRef.Get());

  const float now = static_cast<float>(Engine::Get().time().unscaledTime);
  // Each press is measured from the one before: presses on one object at 1.0, 1.2 and 1.4 seconds
  // count 1, 2, 3. A gap of 0.3 or more starts again at 1.
  if (pressed && pressed == p.lastPress() && now - p.clickTime < kMultiClickTime)
    ++p.clickCount;
  else
    p.clickCount = 1;
  p.set_pointerPress(pressed);
  p.rawPointerPress = overRef;
  p.clickTime = now;

  // Searched separately from the pressed object, so a button inside a scroll view can be pressed
  // while the view becomes the drag target.
  p.pointerDrag = Ref<SceneObject>(ExecuteEvents::GetEventHandler<IDragHandler>(overRef.Get()));
  if (SceneObject* drag = p.pointerDrag.Get())
    ExecuteEvents::Execute(drag, p, ExecuteEvents::initializePotentialDrag);
}

void EventSystem::ProcessRelease(PointerEventData& p, SceneObject* over) {
  Ref<SceneObject> overRef(over);
  ExecuteEvents::Execute(p.pointerPress(), p, ExecuteEvents::pointerUpHandler);
  SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(overRef.Get());
  // Compares the nearest click handler, not the hit itself, so releasing over a label inside the
  // pressed button still clicks.
  if (p.pointerPress() && p.pointerPress() == clickHandler && p.eligibleForClick)
    ExecuteEvents::Execute(p.pointerPress(), p, ExecuteEvents::pointerClickHandler);
  // Drop is sent before end drag, with the drag target still in the record.
  if (p.pointerDrag && p.dragging) ExecuteEvents::ExecuteHierarchy(overRef.Get(), p, ExecuteEvents::dropHandler);

  p.eligibleForClick = false;
  p.set_pointerPress(nullptr);
  p.rawPointerPress.Reset();
  if (p.pointerDrag && p.dragging) ExecuteEvents::Execute(p.pointerDrag.Get(), p, ExecuteEvents::endDragHandler);
  p.dragging = false;
  p.pointerDrag.Reset();

  // Objects passed over while pressing elsewhere get their enter now.
  if (overRef.Get() != p.pointerEnter.Get()) {
    // The null call sends exit to the whole hovered chain; the second then sends enter from the
    // object up to its root.
    HandlePointerExitAndEnter(p, nullptr);
    HandlePointerExitAndEnter(p, overRef.Get());
  }
}

// Runs even when the pointer rests, so an object appearing under it or vanishing is noticed.
void EventSystem::ProcessMove(PointerEventData& p, SceneObject* over) { HandlePointerExitAndEnter(p, over); }

void EventSystem::ProcessDrag(PointerEventData& p) {
  if (!p.IsPointerMoving() || !p.pointerDrag) return;
  if (!p.dragging) {
    Vector2 d = p.pressPosition - p.position;
    float threshold = static_cast<float>(mDragThreshold);
    // Squared lengths avoid a root: with a threshold of 10, a move of (6, 8) gives 36 + 64 = 100
    // and begins the drag.
    if (!p.useDragThreshold || d.x * d.x + d.y * d.y >= threshold * threshold) {
      ExecuteEvents::Execute(p.pointerDrag.Get(), p, ExecuteEvents::beginDragHandler);
      p.dragging = true;
    }
  }
  if (!p.dragging) return;
  // A drag takes over from a press on another object: that press ends without a click.
  if (p.pointerPress() != p.pointerDrag.Get()) {
    // When one object is both pressed and dragged this is skipped, and a release over it can still
    // click.
    ExecuteEvents::Execute(p.pointerPress(), p, ExecuteEvents::pointerUpHandler);
    p.eligibleForClick = false;
    p.set_pointerPress(nullptr);
    p.rawPointerPress.Reset();
  }
  if (SceneObject* drag = p.pointerDrag.Get()) ExecuteEvents::Execute(drag, p, ExecuteEvents::dragHandler);
}

// Moves the hover between objects, sending events only below their common ancestor: going from
// A/B/C to A/D exits C and B, then enters D, while A gets nothing.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& p, SceneObject* newEnter) {
  Ref<SceneObject> target(newEnter);
  if (!newEnter || !p.pointerEnter) {
    // The list is taken out of the record first, so the loop is unaffected if a handler changes
    // the record.
    auto hovered = std::move(p.hovered);
    p.hovered.clear();
    for (auto& h : hovered)
      if (SceneObject* o = h.Get()) ExecuteEvents::Execute(o, p, ExecuteEvents::pointerExitHandler);
    if (!target) {
      p.pointerEnter.Reset();
      return;
    }
  }
  if (p.pointerEnter.Get() == target.Get()) return;
  SceneObject* common = CommonRoot(p.pointerEnter.Get(), target.Get());
  // Handlers may change the tree; take each chain before sending.
  auto chainUpTo = [common](SceneObject* from) {
    std::vector<Ref<SceneObject>> chain;
    for (Transform* t = from ? from->transform() : nullptr; t && t->sceneObject() != common; t = t->parent())
      chain.emplace_back(t->sceneObject());
    return chain;
  };
  for (auto& ref : chainUpTo(p.pointerEnter.Get())) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    ExecuteEvents::Execute(o, p, ExecuteEvents::pointerExitHandler);
    // References to objects destroyed meanwhile are dropped here too.
    std::erase_if(p.hovered, [o](const Ref<SceneObject>& h) { return !h || h.Get() == o; });
  }
  p.pointerEnter = target;
  for (auto& ref : chainUpTo(target.Get())) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    ExecuteEvents::Execute(o, p, ExecuteEvents::pointerEnterHandler);
    p.hovered.emplace_back(o);
  }
}

// Only ever clears the selection; pressing inside the selected object keeps it, and pressing where
// no select handler is found removes it.
void EventSystem::DeselectIfSelectionChanged(SceneObject* over, BaseEventData& eventData) {
  SceneObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
  if (selectable != mSelected.Get()) SetSelectedGameObject(nullptr, &eventData);
}

}  // namespace engine
