/*
 * Keeps lists of references to the enabled UI components and drives them from two frame hooks.
 * Components enter and leave the lists themselves; entries whose object is gone are skipped when
 * read and dropped on later changes. Graphics wait in a dirty queue that is worked off in rounds,
 * and calls into component code go through Engine::Guard.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/on_gui.h"

namespace engine {

namespace {
// Does not own the system; Get sets it and the destructor clears it.
UiSystem* gSystem = nullptr;
// Rebuilds may dirty other graphics; they are taken in further rounds of the same frame.
constexpr int kMaxRebuildRounds = 8;

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  for (auto& r : list)
    if (r.Get() == item) return;
  list.emplace_back(item);
}

template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}

// Returns a separate list, so code called while walking it may register or unregister components.
template <class T>
std::vector<T*> Alive(const std::vector<Ref<T>>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  for (auto& r : list)
    if (T* t = r.Get()) out.push_back(t);
  return out;
}
}  // namespace

UiSystem& UiSystem::Get() {
  if (gSystem) return *gSystem;
  Engine& engine = Engine::Get();
  // The constructor is private, which rules out std::make_shared here.
  std::shared_ptr<UiSystem> system(new UiSystem());
  gSystem = system.get();
  // The hooks own the system, so it goes when the engine drops its hooks.
  engine.AddStageHook(FrameStage::Input, [system] {
    // Canvases are laid out before the pointer is dispatched, so input meets this frame's layout.
    system->RefreshRootCanvases();
    system->ProcessInput();
  });
  engine.AddStageHook(FrameStage::Ui, [system] {
    system->UpdateCanvases();
    system->RunGuiPass();
  });
  return *gSystem;
}

UiSystem* UiSystem::TryGet() { return gSystem; }

UiSystem::~UiSystem() {
  if (gSystem == this) gSystem = nullptr;
}

void UiSystem::RegisterCanvas(Canvas* canvas) { AddOnce(mCanvases, canvas); }
void UiSystem::UnregisterCanvas(Canvas* canvas) { Remove(mCanvases, canvas); }
std::vector<Canvas*> UiSystem::canvases() const { return Alive(mCanvases); }

void UiSystem::RegisterRaycaster(GraphicRaycaster* raycaster) { AddOnce(mRaycasters, raycaster); }
void UiSystem::UnregisterRaycaster(GraphicRaycaster* raycaster) { Remove(mRaycasters, raycaster); }
std::vector<GraphicRaycaster*> UiSystem::raycasters() const { return Alive(mRaycasters); }

// Removing first moves a system registered again to the end, where currentEventSystem starts its
// search.
void UiSystem::RegisterEventSystem(EventSystem* system) {
  Remove(mEventSystems, system);
  mEventSystems.emplace_back(system);
}
void UiSystem::UnregisterEventSystem(EventSystem* system) { Remove(mEventSystems, system); }

EventSystem* UiSystem::currentEventSystem() const {
  for (auto it = mEventSystems.rbegin(); it != mEventSystems.rend(); ++it)
    if (EventSystem* es = it->Get(); es && es->IsActiveAndEnabled()) return es;
  return nullptr;
}

// The flag on the graphic keeps it from being queued twice without searching mDirty.
void UiSystem::QueueRebuild(Graphic* graphic) {
  if (graphic->mQueued) return;
  graphic->mQueued = true;
  mDirty.emplace_back(graphic);
}

void UiSystem::UpdateCanvases() {
  RefreshRootCanvases();
  RebuildDirtyGraphics();
}

void UiSystem::RefreshRootCanvases() {
  for (Canvas* c : Alive(mCanvases)) {
    if (c->IsActiveAndEnabled() && c->isRootCanvas()) Engine::Guard(c, "UpdateRootLayout", [c] { c->UpdateRootLayout(); });
  }
}

void UiSystem::RebuildDirtyGraphics() {
  // A rebuild that asks for another update returns here; whatever it queued is taken by the next
  // round of the outer loop.
  if (mRebuilding) return;
  mRebuilding = true;
  // Graphics that keep dirtying each other stop after the last round; what remains in mDirty waits
  // for the next update.
  for (int round = 0; round < kMaxRebuildRounds && !mDirty.empty(); ++round) {
    auto batch = std::move(mDirty);
    mDirty.clear();
    for (auto& ref : batch) {
      Graphic* g = ref.Get();
      if (!g) continue;
      // Cleared before Rebuild, so a graphic made dirty during its own rebuild can be queued
      // again.
      g->mQueued = false;
      // An inactive graphic keeps its mark and is queued again when enabled.
      if (g->mDirty && g->IsActiveAndEnabled() && !g->IsDestroyRequested())
        Engine::Guard(g, "Rebuild", [g] { g->Rebuild(); });
    }
  }
  mRebuilding = false;
}

void UiSystem::RegisterGui(Behaviour* behaviour) {
  // Checked at the door, so the cast to IOnGui in RunGuiPass succeeds for every handler in the
  // list.
  if (!dynamic_cast<IOnGui*>(behaviour)) {
    Log::Warning(std::string("Gui::Register: ") + behaviour->TypeName() + " does not implement IOnGui");
    return;
  }
  AddOnce(mGuiHandlers, behaviour);
}

void UiSystem::UnregisterGui(Behaviour* behaviour) { Remove(mGuiHandlers, behaviour); }

void UiSystem::AddLabel(GuiLabel label) {
  // Labels added outside the pass are dropped.
  if (mInGuiPass) mLabels.push_back(std::move(label));
}

void UiSystem::RunGuiPass() {
  mLabels.clear();
  // Starts each pass in white; within a pass, a colour set by one handler carries over to the
  // next.
  mGuiColor = Color::white();
  mInGuiPass = true;
  // Walks a copy, so a handler registered during OnGUI first runs in the next pass.
  for (auto& ref : std::vector<Ref<Behaviour>>(mGuiHandlers)) {
    Behaviour* b = ref.Get();
    if (!b || !b->IsActiveAndEnabled() || b->IsDestroyRequested()) continue;
    auto* gui = dynamic_cast<IOnGui*>(b);
    Engine::Guard(b, "OnGUI", [gui] { gui->OnGUI(); });
  }
  mInGuiPass = false;
  mGuiColor = Color::white();
  // Published in one go, so during a pass lastFrameLabels still shows the previous one. The clear
  // that follows gives the moved-from list a known state.
  mLastLabels = std::move(mLabels);
  mLabels.clear();
  std::erase_if(mGuiHandlers, [](const Ref<Behaviour>& r) { return !r; });
}

void UiSystem::ProcessInput() {
  if (EventSystem* es = currentEventSystem()) Engine::Guard(es, "Process", [es] { es->Process(); });
}

}  // namespace engine
