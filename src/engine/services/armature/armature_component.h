// A component that plays an armature's animations: built from armature data in the shared
// factory (by armatureName, looked up on first use) or given its data directly, stepped
// each frame by the engine's scaled frame time, and telling listeners of its events
// ("start", "loopComplete", "complete"; see ArmatureEvent).
//
// animationName is the preset animation: when set, it plays on the component's first frame
// with its own play count. Playback moves from the frame after Play.
//
// Listeners of one type are called in the order they were added. A listener may remove
// itself or others, add listeners (called from the next event on), play or stop the
// animation (the rest of the old animation's events of that frame are then dropped), or
// destroy the component (nothing more is called on it). An exception in a listener is
// logged and the next listener still runs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/armature/armature_animation.h"
#include "engine/services/armature/armature_data.h"
#include "engine/services/armature/armature_event.h"

namespace engine {

class ArmatureComponent : public Behaviour {
 public:
  using Listener = std::function<void(const ArmatureEvent&)>;

  const char* TypeName() const override { return "ArmatureComponent"; }

  // Serialised fields.
  std::string armatureName;
  std::string animationName;

  // Take the data from the shared factory (by armatureName) while none is set.
  ArmatureAnimation& animation();
  const std::shared_ptr<ArmatureData>& armatureData();
  void SetArmatureData(std::shared_ptr<ArmatureData> data);

  // Returns an id (> 0) for RemoveEventListener.
  int AddEventListener(const std::string& type, Listener listener);
  void RemoveEventListener(const std::string& type, int id);
  bool HasEventListener(const std::string& type) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void ResolveData();
  void Dispatch(const char* type, uint64_t generation);

  ArmatureAnimation mAnimation;
  bool mWarnedMissing = false;
  std::map<std::string, std::vector<std::pair<int, Listener>>, std::less<>> mListeners;
  int mNextListenerId = 1;
  std::vector<const char*> mEvents;
};

}  // namespace engine
