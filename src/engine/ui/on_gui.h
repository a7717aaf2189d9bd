// Behaviours that draw immediate-mode GUI implement this and register with Gui::Register;
// OnGUI runs once a frame in the UI stage while the behaviour is enabled.
#pragma once

namespace engine {

class IOnGui {
 public:
  virtual ~IOnGui() = default;
  virtual void OnGUI() = 0;
};

}  // namespace engine
