// The entry component: the only component of the first scene. On its first frame it
// prepares the process-wide settings and hands control to the application facade.
#pragma once

#include "engine/core/component.h"

namespace host {

class Main : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Main";
  const char* TypeName() const override { return kTypeName; }

 protected:
  void Start() override;
};

}  // namespace host
