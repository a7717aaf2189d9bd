// Managers: components on the main object that the facade adds and finds by type name.
#pragma once

#include "engine/core/component.h"

namespace host {

class AppFacade;

class IManager {
 public:
  virtual ~IManager() = default;
  virtual void Initialize() = 0;
};

// Base of the system's managers. Every manager declares
//   static constexpr const char* kTypeName = "<its class name>";
// and returns it from TypeName(); the facade keys its registry by that name.
class Manager : public engine::Behaviour, public IManager {
 public:
  static constexpr const char* kTypeName = "Manager";

  Manager();
  const char* TypeName() const override { return kTypeName; }

  AppFacade* facade = nullptr;
  bool isInit = false;

  void Initialize() override;
};

}  // namespace host
