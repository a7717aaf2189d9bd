// Runs timer events on one repeating engine invoke: every period each running event's action
// is called once and its tick counted.
#pragma once

#include <memory>
#include <vector>

#include "app/manager.h"
#include "managers/timer_info.h"

namespace host {

class TimerManager : public Manager {
 public:
  static constexpr const char* kTypeName = "TimerManager";
  const char* TypeName() const override { return kTypeName; }

  float Interval() const { return interval; }
  // Does not restart the running timer.
  void set_Interval(float value) { interval = value; }

  // Runs Run at once and then every value seconds (a running timer is replaced).
  void StartTimer(float value);
  void StopTimer();

  void AddTimerEvent(const std::shared_ptr<TimerInfo>& info);
  void RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info);
  void StopTimerEvent(const std::shared_ptr<TimerInfo>& info);
  void ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info);
  void Run();

  const std::vector<std::shared_ptr<TimerInfo>>& events() const { return objects; }

 protected:
  void Start() override;

 private:
  TimerInfo* Held(const std::shared_ptr<TimerInfo>& info) const;

  float interval = 0;
  std::vector<std::shared_ptr<TimerInfo>> objects;
  engine::InvokeId mInvoke = 0;
};

}  // namespace host
