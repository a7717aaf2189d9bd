/*
 * Connects armature playback to the frame loop and to listeners. Update resolves the data, steps
 * the animation once and passes the resulting events to Dispatch, which calls the listeners by id.
 * Both loops compare the generation taken after the step with the current one and hold a Ref to
 * the component, so they stop as soon as a listener plays, stops or destroys it.
 */
#include "engine/services/armature/armature_component.h"

#include <algorithm>
#include <exception>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/armature/armature_factory.h"

namespace engine {

HOST_REGISTER_COMPONENT(ArmatureComponent, "ArmatureComponent",
                        .Field("armatureName", &ArmatureComponent::armatureName)
                        .Field("animationName", &ArmatureComponent::animationName));

void ArmatureComponent::ResolveData() {
  // Looked up again while missing or disposed: scripts may add the data after the
  // component was created, or replace it.
  const std::shared_ptr<ArmatureData>& current = mAnimation.data();
  // Live data is kept even if the factory now holds something else under armatureName.
  if ((current && !current->disposed()) || armatureName.empty()) return;
  std::shared_ptr<ArmatureData> data = ArmatureFactory::Shared().GetArmatureData(armatureName);
  if (!data) {
    // Update comes here each frame while the data is missing, so the flag limits this to one
    // warning per component.
    if (!mWarnedMissing) Log::Warning("Armature data '" + armatureName + "' is not in the factory");
    mWarnedMissing = true;
    return;
  }
  mAnimation.SetData(std::move(data));
}

ArmatureAnimation& ArmatureComponent::animation() {
  ResolveData();
  return mAnimation;
}

const std::shared_ptr<ArmatureData>& ArmatureComponent::armatureData() {
  ResolveData();
  return mAnimation.data();
}

void ArmatureComponent::SetArmatureData(std::shared_ptr<ArmatureData> data) { mAnimation.SetData(std::move(data)); }

int ArmatureComponent::AddEventListener(const std::string& type, Listener listener) {
  if (!listener) return 0;
  // Ids are not reused, so a stale id cannot remove a later listener.
  const int id = mNextListenerId++;
  mListeners[type].emplace_back(id, std::move(listener));
  return id;
}

void ArmatureComponent::RemoveEventListener(const std::string& type, int id) {
  auto it = mListeners.find(type);
  if (it == mListeners.end()) return;
  std::erase_if(it->second, [id](const auto& entry) { return entry.first == id; });
}

bool ArmatureComponent::HasEventListener(const std::string& type) const {
  auto it = mListeners.find(type);
  return it != mListeners.end() && !it->second.empty();
}

void ArmatureComponent::Start() {
  if (!animationName.empty()) animation().Play(animationName, -1);
}

void ArmatureComponent::Update() {
  ArmatureAnimation& anim = animation();
  if (!anim.isPlaying()) return;
  // With Play called in frame 10, the first step comes in frame 11, so time that passed before
  // Play is not counted.
  if (anim.playFrame() == Engine::Get().time().frameCount) return;  // played this frame
  mEvents.clear();
  anim.AdvanceTime(Engine::Get().time().deltaTime, mEvents);
  const uint64_t generation = anim.generation();
  const std::vector<const char*> events = mEvents;  // a listener may step us again
  for (const char* type : events) {
    Ref<ArmatureComponent> self(this);
    Dispatch(type, generation);
    if (!self || mAnimation.generation() != generation) return;
  }
}

void ArmatureComponent::Dispatch(const char* type, uint64_t generation) {
  auto it = mListeners.find(std::string_view(type));
  if (it == mListeners.end() || it->second.empty()) return;
  // Ids are collected first because listeners may change the vector during the loop; one added now
  // is not in this list and waits for the next event.
  std::vector<int> ids;
  for (const auto& entry : it->second) ids.push_back(entry.first);
  const ArmatureEvent event{type, mAnimation.lastAnimationName(), this};
  Ref<ArmatureComponent> self(this);
  for (int id : ids) {
    // Looked up again each time: earlier listeners may have removed this one.
    auto list = mListeners.find(std::string_view(type));
    if (list == mListeners.end()) return;
    auto entry = std::find_if(list->second.begin(), list->second.end(), [id](const auto& e) { return e.first == id; });
    if (entry == list->second.end()) continue;
    // A copy keeps the function alive while it runs, even if it removes itself or an added
    // listener makes the vector reallocate.
    const Listener listener = entry->second;
    try {
      listener(event);
    } catch (const std::exception& e) {
      Engine::ReportStepError(self.Get(), "armature event listener", e.what());
    } catch (...) {
      Engine::ReportStepError(self.Get(), "armature event listener", "unknown exception");
    }
    // self is tested first, since mAnimation must not be read once the component is destroyed.
    if (!self || mAnimation.generation() != generation) return;
  }
}

}  // namespace engine
