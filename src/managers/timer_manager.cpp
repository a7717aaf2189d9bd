#include "managers/timer_manager.h"

#include <algorithm>
#include <exception>

#include "app/app_const.h"
#include "engine/core/log.h"

namespace host {

void TimerManager::Start() { StartTimer(static_cast<float>(AppConst::TimerInterval)); }

void TimerManager::StartTimer(float value) {
  interval = value;
  // A second repeating invoke would run every event twice per period.
  if (mInvoke) CancelInvoke(mInvoke);
  mInvoke = InvokeRepeating([this] { Run(); }, 0, value);
}

void TimerManager::StopTimer() {
  if (mInvoke) CancelInvoke(mInvoke);
  mInvoke = 0;
}

TimerInfo* TimerManager::Held(const std::shared_ptr<TimerInfo>& info) const {
  if (!info) return nullptr;
  return std::find(objects.begin(), objects.end(), info) != objects.end() ? info.get() : nullptr;
}

void TimerManager::AddTimerEvent(const std::shared_ptr<TimerInfo>& info) {
  if (info && !Held(info)) objects.push_back(info);
}

void TimerManager::RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info) {
  if (TimerInfo* held = Held(info)) held->delete_ = true;
}

void TimerManager::StopTimerEvent(const std::shared_ptr<TimerInfo>& info) {
  if (TimerInfo* held = Held(info)) held->stop = true;
}

void TimerManager::ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info) {
  if (TimerInfo* held = Held(info)) held->stop = false;
}

void TimerManager::Run() {
  if (objects.empty()) return;
  // The length is read at every step, so events added by a callback run in this pass;
  // each event is held by a copy, as a callback may grow (and move) the list.
  for (size_t i = 0; i < objects.size(); ++i) {
    std::shared_ptr<TimerInfo> info = objects[i];
    if (info->delete_ || info->stop) continue;
    // One failing action must not starve the others of their period.
    try {
      if (info->callback) info->callback();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Timer event failed: ") + e.what());
    }
    ++info->tick;
  }
  for (size_t i = objects.size(); i-- > 0;)
    if (objects[i]->delete_) objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace host
