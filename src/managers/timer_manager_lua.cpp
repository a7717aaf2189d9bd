// Script access to the timer manager: its period and its timer events.
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "managers/timer_manager.h"

// Assigning Interval from a script only stores the number; StartTimer is what puts a period into
// effect. Run called from a script is a pass on top of the timed ones, so running events gain an
// extra tick.
HOST_LUA_BINDING(TimerManager, luab::kBindHost) {
  using host::TimerManager;
  luab::Class<TimerManager, host::Manager>(L, "TimerManager")
      .Property("Interval", &TimerManager::Interval, &TimerManager::set_Interval)
      .Method("StartTimer", &TimerManager::StartTimer)
      .Method("StopTimer", &TimerManager::StopTimer)
      .Method("AddTimerEvent", &TimerManager::AddTimerEvent)
      .Method("RemoveTimerEvent", &TimerManager::RemoveTimerEvent)
      .Method("StopTimerEvent", &TimerManager::StopTimerEvent)
      .Method("ResumeTimerEvent", &TimerManager::ResumeTimerEvent)
      .Method("Run", &TimerManager::Run);
}
